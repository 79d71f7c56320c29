/*
 * Checks interval evaluation of parsed formulas and of hand-built trees, comparing the stored
 * fields of each result and not just the set it denotes. A table row gives a formula, the
 * intervals for the two variables and the expected fields; the loop parses the formula, insists
 * that it was accepted and hands the result to expect_fields. The other tests reach what the table
 * does not: node kinds without a rule, variable intervals whose bounds met after construction, and
 * evaluation from a chosen node position.
 */
#include "hand_nodes.h"
#include "interval/eval.h"
#include "interval_checks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrelo {

namespace {

struct eval_case {
    const char *formula;
    interval x, y;
    fields want;
};

// Both default intervals lie above 0, so y/x has a divisor free of zero: [3, 4] / [1, 2] runs from
// 3/2 to 4/1. Rows that need 0 or a sign change bring their own intervals.
const interval x12(1.0, 2.0);
const interval y34(3.0, 4.0);

TEST(EvalInterval, Formulas) {
    // Operands are combined as if independent, so x-x over [1, 2] gives [-1, 1] and x*x over [-1,
    // 2] gives [-2, 4]. x^2 and sqr(x) treat the operand as one value and stay within [0, 4].
    const eval_case cases[] = {
        {"x", x12, y34, range(1.0, 2.0)},
        {"y", x12, y34, range(3.0, 4.0)},
        {"X", x12, y34, range(3.0, 4.0)},
        {"z", x12, y34, range(3.0, 4.0)},
        {"x1", x12, y34, range(3.0, 4.0)},
        {"2", x12, y34, twin(2.0)},
        {"-x", x12, y34, range(-2.0, -1.0)},
        {"x+y", x12, y34, range(4.0, 6.0)},
        {"x-y", x12, y34, range(-3.0, -1.0)},
        {"x*y", x12, y34, range(3.0, 8.0)},
        {"y/x", x12, y34, range(1.5, 4.0)},
        {"x-x", x12, y34, range(-1.0, 1.0)},
        {"x*x", interval(-1.0, 2.0), y34, range(-2.0, 4.0)},
        {"x^2", interval(-1.0, 2.0), y34, range(0.0, 4.0)},
        {"sqr(x)", interval(-1.0, 2.0), y34, range(0.0, 4.0)},
        {"x^2,9", x12, y34, range(1.0, 4.0)},
        {"x^(-1)", x12, y34, range(0.5, 1.0)},
        {"x^0", x12, y34, twin(1.0)},
        {"x^y", x12, interval(1.5, 3.0), range(1.0, 2.0)},
        {"x^y", x12, interval(-3e9, 2.0), whole()},
        {"1/(x-1)", x12, y34, whole()},
        {"sqrt(x)", interval(4.0, 9.0), y34, range(-3.0, 3.0)},
        {"sqrt(x)", interval(-9.0, -4.0), y34, {0.0, -999.0, false, true}},
        // Negation and the arithmetic carry an empty operand through.
        {"-sqrt(x)", interval(-9.0, -4.0), y34, {0.0, -999.0, false, true}},
        {"y+sqrt(x)", interval(-9.0, -4.0), y34, {0.0, -999.0, false, true}},
        {"ln(x)", interval(-1.0, 1.0), y34, range(-1e60, 0.0)},
        {"ln(y)", x12, interval(-1.0, 0.0), twin(-1e60)},
        {"exp(x)", interval(19.0, 21.0), y34, range(std::exp(19.0), 1e60)},
        {"sin(x)", interval(0.0, 7.0), y34, range(-1.0, 1.0)},
        {"cos(x)", interval(0.0, 1.0), y34, range(std::sin(1.0 + half_pi), 1.0)},
        // The bounds as the math library gives them, which the compiler might fold otherwise.
        {"sinh(x)", x12, y34, range(std::sinh(x12.lower()), std::sinh(x12.upper()))},
        {"cosh(x)", interval(-1.0, 2.0), y34, range(1.0, std::cosh(2.0))},
        {"tan(x)", interval(0.0, 1.0), y34, range(0.0, std::tan(1.0))},
        {"tan(x)", x12, y34, whole()},
        {"atan(y)", x12, y34, range(std::atan(3.0), std::atan(4.0))},
        {"x-y*(x*cos(x)+sin(x))", interval(0.5), interval(2.0),
         point(0.5 - 2.0 * (0.5 * std::sin(0.5 + half_pi) + std::sin(0.5)))},
    };
    for (const eval_case &row : cases) {
        SCOPED_TRACE(row.formula);
        const expression e(row.formula);
        ASSERT_EQ(e.outcome, parse_outcome::accepted);
        expect_fields(eval_interval(e, row.x, row.y), row.want);
    }
}

TEST(EvalInterval, TreesWithoutARule) {
    expression none;
    expect_fields(eval_interval(none, x12, y34), {0.0, -999.0, false, true});

    // An unknown kind is not descended into, whatever its children say.
    expression unknown;
    // The right child index 7 lies outside this two-node list, so following it would read past the
    // end.
    unknown.nodes = {hand_node('r', 0, -1, -1, 2.0), hand_node('Q', 1, 0, 7)};
    expect_fields(eval_interval(unknown, x12, y34), whole());

    expression under_sum;
    // The unknown node is the right operand here. Adding 2 to bounds as large as big_bound is lost
    // in rounding, so the sum is still exactly the whole range.
    under_sum.nodes = {hand_node('r', 0, -1, -1, 2.0), hand_node('?', 1), hand_node('+', 2, 0, 1)};
    expect_fields(eval_interval(under_sum, x12, y34), whole());
}

TEST(EvalInterval, VariablesAreNormalisedCopies) {
    interval met(1.0, 3.0);
    // The bounds meet only now, after construction as a range; twin expects the value in both
    // bounds and the non-degenerate flag clear.
    met.set_upper(1.0);
    expect_fields(eval_interval(expression("x"), met, y34), twin(1.0));
    expect_fields(eval_interval(expression("y"), x12, met), twin(1.0));
}

TEST(EvalInterval, SubtreeAtAPosition) {
    // Operands come before their operator in the node list: x, y and + sit at 0, 1 and 2, so
    // position 2 is the sum and position 1 is y alone.
    const expression e("(x+y)*sin(x)");
    expect_fields(eval_interval_node(e.nodes, 2, x12, y34), range(4.0, 6.0));
    expect_fields(eval_interval_node(e.nodes, 1, x12, y34), range(3.0, 4.0));
}

} // namespace

} // namespace vantrelo
