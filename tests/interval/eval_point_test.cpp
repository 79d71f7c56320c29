/*
 * Checks evaluation at a single point, first through a table of formulas with exact expected
 * doubles, then through trees that have no value and must give NaN.
 */
#include "hand_nodes.h"
#include "interval/eval.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vantrelo {

namespace {

struct point_case {
    const char *formula;
    double x, y;
    double want;
};

TEST(EvalPoint, Formulas) {
    // Exponents are cut towards zero before the power is taken: y^x with x = 3.7 is 2^3 = 8, and
    // y^(-x) with x = 1.9 is 2^-1 = 0.5.
    const point_case cases[] = {
        {"x", 1.0, 2.0, 1.0},
        {"y", 1.0, 2.0, 2.0},
        {"X", 1.0, 2.0, 2.0},
        {"z", 1.0, 2.0, 2.0},
        {"3,5", 1.0, 2.0, 3.5},
        {"x-y*(x*cos(x)+sin(x))", 1.0, 2.0, 1.0 - 2.0 * (std::cos(1.0) + std::sin(1.0))},
        {"-x", 1.0, 2.0, -1.0},
        {"x/y", 1.0, 2.0, 0.5},
        {"y^2,9", 1.0, 2.0, 4.0},
        {"y^x", 3.7, 2.0, 8.0},
        {"y^(-x)", 1.9, 2.0, 0.5},
        {"(-y)^3", 1.0, 2.0, -8.0},
        // An exponent beyond the int range is truncated as a double: this one is odd.
        {"x^y", -1.0, 4294967297.5, -1.0},
        {"sqrt(x)", 9.0, 2.0, 3.0},
        {"exp(x)", 21.0, 2.0, std::exp(21.0)},
        {"ln(y)", 1.0, 2.0, std::log(2.0)},
        {"cos(x)", 0.0, 2.0, 1.0},
        {"cos(x)", 1.0, 2.0, std::cos(1.0)},
        {"sqr(y)", 1.0, 2.0, 4.0},
        {"sinh(x)+cosh(y)", 1.0, 2.0, std::sinh(1.0) + std::cosh(2.0)},
        {"tan(x)*atan(y)", 1.0, 2.0, std::tan(1.0) * std::atan(2.0)},
        {"1/x", 0.0, 2.0, INFINITY},
    };
    for (const point_case &row : cases) {
        SCOPED_TRACE(row.formula);
        const expression e(row.formula);
        ASSERT_EQ(e.outcome, parse_outcome::accepted);
        // Equality is exact, which also lets the infinite result of 1/x be compared; a tolerance
        // would subtract infinity from itself and get NaN.
        EXPECT_EQ(eval_point(e, row.x, row.y), row.want);
    }
}

TEST(EvalPoint, NoValue) {
    EXPECT_TRUE(std::isnan(eval_point(expression(), 1.0, 2.0)));
    EXPECT_TRUE(std::isnan(eval_point(expression("sqrt(x)"), -1.0, 2.0)));

    expression e;
    // The root has an unknown kind, so the tree has no value even though its child, the constant
    // at position 0, can be evaluated alone.
    e.nodes = {hand_node('r', 0, -1, -1, 3.0), hand_node('Q', 1, 0, 5)};
    EXPECT_TRUE(std::isnan(eval_point(e, 1.0, 2.0)));
    EXPECT_EQ(eval_point_node(e.nodes, 0, 1.0, 2.0), 3.0);
}

} // namespace

} // namespace vantrelo
