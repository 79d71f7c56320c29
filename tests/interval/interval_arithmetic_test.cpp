/*
 * Pins down the stored fields that interval arithmetic produces, including the flags and the
 * unread upper bound of a point. Binary operations run from tables through apply and
 * expect_fields, so a result can fail although it denotes the right set. Empty operands carry
 * distinct stored bounds, which shows which operand was handed back. Integer powers of intervals
 * and of plain doubles have tables of their own.
 */
#include "interval/interval.h"
#include "interval_checks.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace vantrelo {

namespace {

// The stored bounds of the two empties differ so that a result identifies its source: gone +
// other_gone must carry 1 and 5, those of the left operand.
const interval gone = flagged_empty(1.0, 5.0);
const interval other_gone = flagged_empty(-4.0, -2.0);

struct binary_case {
    interval a;
    char op;
    interval b;
    fields want;
};

interval apply(const interval &a, char op, const interval &b) {
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    // Takes '/' and any other character, so every path returns a value.
    default:
        return a / b;
    }
}

void check_binary_table(const std::string &family, const std::vector<binary_case> &cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const binary_case &row = cases[i];
        // expect_fields reports only single field values, so the trace supplies the family, the
        // row number and both operands.
        SCOPED_TRACE(family + " row " + std::to_string(i) + ": " + testing::PrintToString(row.a) +
                     " " + row.op + " " + testing::PrintToString(row.b));
        expect_fields(apply(row.a, row.op, row.b), row.want);
    }
}

TEST(IntervalArithmetic, AdditionAndSubtraction) {
    // [1, 2] - [1, 2] is [1 - 2, 2 - 1] = [-1, 1], not 0, since the operands count as independent.
    // In the row with 1e-20 the upper sum rounds back to 1, because doubles just above 1 are about
    // 2.2e-16 apart.
    check_binary_table(
        "sum", {
                   {interval(2.0), '+', interval(1.0, 3.0), range(3.0, 5.0)},
                   {interval(1.0, 3.0), '+', interval(2.0), range(3.0, 5.0)},
                   {interval(3.0), '+', interval(4.0), point(7.0)},
                   {interval(1.0, 2.0), '-', interval(1.0, 2.0), range(-1.0, 1.0)},
                   {interval(5.0), '-', interval(1.0, 2.0), range(3.0, 4.0)},
                   // The bounds meet after rounding: the result is a point however it is returned.
                   {interval(0.0, 1e-20), '+', interval(1.0), twin(1.0)},
                   {gone, '+', interval(1.0, 2.0), {1.0, 5.0, true, true}},
                   {interval(1.0, 2.0), '+', gone, {1.0, 5.0, true, true}},
                   {gone, '+', other_gone, {1.0, 5.0, true, true}},
                   // An empty subtrahend comes back as it is, not negated.
                   {interval(1.0, 2.0), '-', gone, {1.0, 5.0, true, true}},
                   {other_gone, '-', gone, {-4.0, -2.0, true, true}},
               });
}

TEST(IntervalArithmetic, Negation) {
    // Negation swaps the bounds as well as their signs: the old upper bound 3 becomes the lower
    // bound -3.
    expect_fields(-interval(1.0, 3.0), range(-3.0, -1.0));
    expect_fields(-interval(2.0), point(-2.0));
    // Two equal bounds go in, but the result has the form of a point made from one value, with
    // -999 as its upper field.
    expect_fields(-interval(2.0, 2.0), point(-2.0));
    // An empty operand keeps 1 and 5 as stored, neither negated nor swapped.
    expect_fields(-gone, {1.0, 5.0, true, true});
}

TEST(IntervalArithmetic, Multiplication) {
    // The rows pair positive, straddling and negative operands. Only when both straddle 0 do two
    // products compete for each bound: [-1, 2] * [-3, 4] takes min(-1 * 4, 2 * -3) = -6 and max(-1
    // * -3, 2 * 4) = 8. Multiplying a range by the point 0 makes both bounds 0, so that result is
    // a twin.
    check_binary_table("product",
                       {
                           {interval(1.0, 2.0), '*', interval(3.0, 4.0), range(3.0, 8.0)},
                           {interval(1.0, 2.0), '*', interval(-3.0, 4.0), range(-6.0, 8.0)},
                           {interval(1.0, 2.0), '*', interval(-3.0, -1.0), range(-6.0, -1.0)},
                           {interval(0.0, 2.0), '*', interval(-3.0, 0.0), range(-6.0, 0.0)},
                           {interval(-1.0, 2.0), '*', interval(3.0, 4.0), range(-4.0, 8.0)},
                           {interval(-1.0, 2.0), '*', interval(-3.0, 4.0), range(-6.0, 8.0)},
                           {interval(-2.0, 1.0), '*', interval(-3.0, 4.0), range(-8.0, 6.0)},
                           {interval(-1.0, 2.0), '*', interval(-3.0, -1.0), range(-6.0, 3.0)},
                           {interval(-2.0, -1.0), '*', interval(3.0, 4.0), range(-8.0, -3.0)},
                           {interval(-2.0, 0.0), '*', interval(-3.0, 4.0), range(-8.0, 6.0)},
                           {interval(-2.0, -1.0), '*', interval(-3.0, -1.0), range(1.0, 6.0)},
                           {interval(3.0), '*', interval(4.0), point(12.0)},
                           {interval(2.0), '*', interval(1.0, 3.0), range(2.0, 6.0)},
                           {interval(-2.0), '*', interval(1.0, 3.0), range(-6.0, -2.0)},
                           {interval(0.0), '*', interval(1.0, 3.0), twin(0.0)},
                           {gone, '*', interval(1.0, 2.0), {1.0, 5.0, true, true}},
                           {interval(1.0, 2.0), '*', other_gone, {-4.0, -2.0, true, true}},
                       });
}

TEST(IntervalArithmetic, Division) {
    // A divisor that merely touches 0 at one end already gives the whole range. Otherwise the
    // signs pick the quotients: [-1, 2] / [-8, -4] has the lower bound 2 / -4 = -0.5 and the upper
    // bound -1 / -4 = 0.25.
    check_binary_table("quotient",
                       {
                           {interval(1.0, 2.0), '/', interval(-1.0, 1.0), whole()},
                           {interval(1.0, 2.0), '/', interval(0.0, 1.0), whole()},
                           {interval(1.0, 2.0), '/', interval(-1.0, 0.0), whole()},
                           {interval(1.0, 2.0), '/', interval(0.0), whole()},
                           {interval(1.0, 2.0), '/', interval(4.0, 8.0), range(0.125, 0.5)},
                           {interval(-2.0, -1.0), '/', interval(4.0, 8.0), range(-0.5, -0.125)},
                           {interval(-1.0, 2.0), '/', interval(4.0, 8.0), range(-0.25, 0.5)},
                           {interval(1.0, 2.0), '/', interval(-8.0, -4.0), range(-0.5, -0.125)},
                           {interval(-2.0, -1.0), '/', interval(-8.0, -4.0), range(0.125, 0.5)},
                           {interval(-1.0, 2.0), '/', interval(-8.0, -4.0), range(-0.5, 0.25)},
                           // A point divisor multiplies by its reciprocal.
                           {interval(1.0, 2.0), '/', interval(4.0), range(0.25, 0.5)},
                           {interval(3.0), '/', interval(4.0), point(0.75)},
                           {interval(3.0), '/', interval(-4.0, -4.0), point(-0.75)},
                           // An empty operand wins over a zero divisor.
                           {gone, '/', interval(0.0), {1.0, 5.0, true, true}},
                           {interval(1.0, 2.0), '/', other_gone, {-4.0, -2.0, true, true}},
                       });
}

struct power_case {
    interval a;
    int n;
    fields want;
};

TEST(IntervalArithmetic, Power) {
    // An even power of an interval straddling 0 has its minimum inside, so [-2, 3]^2 is [0, 9] and
    // not [4, 9]; an odd power is monotonic and maps the bounds directly, to [-8, 27]. A negative
    // exponent acts as a reciprocal, so a base holding 0 gives the whole range. Point bases differ
    // in form: exponent 3 gives a twin, exponent -2 a point.
    const power_case cases[] = {
        {interval(-2.0, 3.0), 2, range(0.0, 9.0)},
        {interval(-2.0, 3.0), 3, range(-8.0, 27.0)},
        {interval(-3.0, -2.0), 2, range(4.0, 9.0)},
        {interval(-3.0, -2.0), 3, range(-27.0, -8.0)},
        {interval(0.0, 3.0), 2, range(0.0, 9.0)},
        {interval(-2.0, 3.0), 0, twin(1.0)},
        {interval(-2.0), 3, twin(-8.0)},
        {interval(2.0, 4.0), -1, range(0.25, 0.5)},
        {interval(-2.0, -1.0), -1, range(-1.0, -0.5)},
        {interval(-1.0, 1.0), -2, whole()},
        {interval(2.0), -2, point(0.25)},
        // |INT_MIN| is not an int; the power still comes out.
        {interval(1.0), INT_MIN, point(1.0)},
        // The empty result of sqrt keeps its stored point 0.
        {sqrt(interval(-9.0, -4.0)), 2, twin(0.0)},
    };
    for (const power_case &row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.a) + " ^ " + std::to_string(row.n));
        expect_fields(power(row.a, row.n), row.want);
    }
}

struct pow_int_case {
    double x;
    // With a 32-bit int, the magnitude of INT_MIN is 2147483648, which fits an unsigned exponent
    // but not a signed one.
    unsigned m;
    double want;
};

TEST(IntervalArithmetic, PowIntSquaresFromTheLowBit) {
    // 1.1 has no exact double, so its products round and the grouping of factors can show in the
    // last bit. The other rows are exact in any grouping: exponent 5 is binary 101, giving 3 * 81
    // = 243.
    const double x2 = 1.1 * 1.1;
    const pow_int_case cases[] = {
        {3.0, 0, 1.0},
        {3.0, 5, 243.0},
        {2.0, 10, 1024.0},
        {-2.0, 3, -8.0},
        {-2.0, 4, 16.0},
        {0.5, 3, 0.125},
        // x^6 is x^2 times x^4, not (x * x^2)^2.
        {1.1, 6, x2 * (x2 * x2)},
    };
    for (const pow_int_case &row : cases) {
        SCOPED_TRACE(std::to_string(row.x) + " ^ " + std::to_string(row.m));
        EXPECT_EQ(pow_int(row.x, row.m), row.want);
    }
}

} // namespace

} // namespace vantrelo
