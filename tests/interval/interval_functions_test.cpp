/*
 * Pins the bounds and flags that the interval functions return for chosen arguments, from abs and
 * sqrt to the trigonometric and hyperbolic ones. Most tests are tables whose results are computed
 * while the table is built; check_table then compares each result with its expected fields under
 * the row's text. One shared value, no_root, is an empty result that still stores the point 0;
 * exp, log and cos receive it to show that they work from that 0 and not from the flag.
 * reduce_period has a table and loop of its own because it may return no interval at all.
 */
#include "interval/interval.h"
#include "interval_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace vantrelo {

namespace {

// sqrt's empty result: the default point 0, flagged empty.
const interval no_root = sqrt(interval(-9.0, -4.0));

// The call under test has already run when a row exists, so a crash inside a function happens
// before its text is put on the trace.
struct function_case {
    const char *text;
    interval got;
    fields want;
};

void check_table(std::initializer_list<function_case> cases) {
    for (const function_case &row : cases) {
        SCOPED_TRACE(row.text);
        expect_fields(row.got, row.want);
    }
}

// An interval across 0 folds, so abs [-3, 2] starts at 0 and ends at the larger magnitude 3. The
// square root covers both signs: [4, 9] gives [-3, 3], not [2, 3], and a negative part of the
// argument is dropped as long as the upper bound is not negative.
TEST(IntervalFunctions, AbsAndSqrt) {
    check_table({
        {"abs [-3, 2]", abs(interval(-3.0, 2.0)), range(0.0, 3.0)},
        {"abs [-3, -2]", abs(interval(-3.0, -2.0)), range(2.0, 3.0)},
        {"abs [-3, 3]", abs(interval(-3.0, 3.0)), range(0.0, 3.0)},
        {"abs [1, 2]", abs(interval(1.0, 2.0)), range(1.0, 2.0)},
        {"abs point -2", abs(interval(-2.0)), point(2.0)},
        {"sqrt [4, 9]", sqrt(interval(4.0, 9.0)), range(-3.0, 3.0)},
        {"sqrt [-4, 9]", sqrt(interval(-4.0, 9.0)), range(-3.0, 3.0)},
        {"sqrt point 9", sqrt(interval(9.0)), range(-3.0, 3.0)},
        {"sqrt point 0", sqrt(interval(0.0)), twin(0.0)},
        {"sqrt [-9, -4]", no_root, {0.0, -999.0, false, true}},
        {"sqrt of an empty interval's bounds", sqrt(flagged_empty(3.0, 4.0)), range(-2.0, 2.0)},
    });
}

// Above exp_cap = 20 the exponential becomes 1e60, judged separately for each end: [19, 21] keeps
// exp(19) below and gets 1e60 above. For the logarithm an end at or below 0 becomes -1e60. A point
// stays a point under exp, whereas log returns it with two equal bounds.
TEST(IntervalFunctions, ExpAndLog) {
    check_table({
        {"exp [0, 25]", exp(interval(0.0, 25.0)), range(1.0, 1e60)},
        {"exp [19, 21]", exp(interval(19.0, 21.0)), range(std::exp(19.0), 1e60)},
        {"exp [21, 22]", exp(interval(21.0, 22.0)), twin(1e60)},
        {"exp point 21", exp(interval(21.0)), point(1e60)},
        {"exp point 20 is below the cap", exp(interval(20.0)), point(std::exp(20.0))},
        {"exp of sqrt's empty result", exp(no_root), point(1.0)},
        {"log [-1, 1]", log(interval(-1.0, 1.0)), range(-1e60, 0.0)},
        {"log [-2, -1]", log(interval(-2.0, -1.0)), twin(-1e60)},
        {"log [1, 2]", log(interval(1.0, 2.0)), range(0.0, std::log(2.0))},
        {"log point 2", log(interval(2.0)), twin(std::log(2.0))},
        // At 0 the logarithm is -big_bound, never log(0).
        {"log [-1, 0]", log(interval(-1.0, 0.0)), twin(-1e60)},
        {"log point 0", log(interval(0.0)), twin(-1e60)},
        {"log of sqrt's empty result", log(no_root), twin(-1e60)},
    });
}

// An end comes from the arguments' sines unless an extremum lies between them: [4, 5] holds 3 pi/2
// = 4.712, so its lower bound is -1 and its upper one sin(4). Where the argument is shifted first,
// the expected value is the sine of the shifted number, because std::sin(-1.0) may differ from it
// in the last bits. The cosine is expected as the sine of the argument plus half_pi for the same
// reason.
TEST(IntervalFunctions, SineAndCosine) {
    check_table({
        {"sin point 1", sin(interval(1.0)), point(std::sin(1.0))},
        {"sin [0, 7] is wider than 2 pi", sin(interval(0.0, 7.0)), range(-1.0, 1.0)},
        {"sin [1, 2]", sin(interval(1.0, 2.0)), range(std::sin(1.0), 1.0)},
        {"sin [4, 5]", sin(interval(4.0, 5.0)), range(-1.0, std::sin(4.0))},
        {"sin [6, 8]", sin(interval(6.0, 8.0)), range(std::sin(6.0), 1.0)},
        {"sin [6.2, 10]", sin(interval(6.2, 10.0)), range(std::sin(10.0), 1.0)},
        {"sin [6, 11.5]", sin(interval(6.0, 11.5)), range(-1.0, 1.0)},
        {"sin [-1, 0] is shifted by 2 pi", sin(interval(-1.0, 0.0)),
         range(std::sin(two_pi - 1.0), std::sin(two_pi))},
        {"sin [10, 11] is shifted by 2 pi", sin(interval(10.0, 11.0)),
         range(-1.0, std::sin(10.0 - two_pi))},
        {"sin [0, 2 pi]", sin(interval(0.0, two_pi)), range(-1.0, 1.0)},
        {"sin of too many periods", sin(interval(1e12, 1e12 + 1.0)), range(-1.0, 1.0)},
        {"sin of the whole line", sin(interval(-1e60, 1e60)), range(-1.0, 1.0)},
        {"cos point 0", cos(interval(0.0)), point(1.0)},
        {"cos [0, 1]", cos(interval(0.0, 1.0)), range(std::sin(1.0 + half_pi), 1.0)},
        // Like every function, the cosine works on the stored point 0 of an empty interval.
        {"cos of sqrt's empty result", cos(no_root), point(1.0)},
    });
}

// cosh is even with its minimum 1 at 0. An interval across 0 therefore starts at 1, and a negative
// one swaps its ends: [-2, -1] gives [cosh(1), cosh(2)].
TEST(IntervalFunctions, Hyperbolic) {
    check_table({
        {"sinh [-1, 1]", sinh(interval(-1.0, 1.0)), range(-std::sinh(1.0), std::sinh(1.0))},
        {"sinh point 0", sinh(interval(0.0)), point(0.0)},
        {"cosh [-1, 2]", cosh(interval(-1.0, 2.0)), range(1.0, std::cosh(2.0))},
        {"cosh [-2, 1]", cosh(interval(-2.0, 1.0)), range(1.0, std::cosh(2.0))},
        {"cosh [1, 2]", cosh(interval(1.0, 2.0)), range(std::cosh(1.0), std::cosh(2.0))},
        {"cosh [-2, -1]", cosh(interval(-2.0, -1.0)), range(std::cosh(1.0), std::cosh(2.0))},
        {"cosh point -1", cosh(interval(-1.0)), point(std::cosh(1.0))},
    });
}

TEST(IntervalFunctions, TangentAndArcTangent) {
    check_table({
        {"tan [0, 1]", tan(interval(0.0, 1.0)), range(0.0, std::tan(1.0))},
        {"tan [2, 4] lies between two poles", tan(interval(2.0, 4.0)),
         range(std::tan(2.0), std::tan(4.0))},
        {"tan point 1", tan(interval(1.0)), twin(std::tan(1.0))},
        {"tan [1, 2] holds pi/2", tan(interval(1.0, 2.0)), whole()},
        {"tan [-2, -1] holds -pi/2", tan(interval(-2.0, -1.0)), whole()},
        {"tan [0, 4] is a period wide", tan(interval(0.0, 4.0)), whole()},
        {"tan point pi/2", tan(interval(half_pi)), whole()},
        {"tan of a far point", tan(interval(1e20)), whole()},
        {"tan [100, 102] lies between two poles", tan(interval(100.0, 102.0)),
         range(std::tan(100.0), std::tan(102.0))},
        {"tan [102, 103] holds 65 pi/2", tan(interval(102.0, 103.0)), whole()},
        {"atan [-1, 1]", atan(interval(-1.0, 1.0)), range(std::atan(-1.0), std::atan(1.0))},
        {"atan point 0", atan(interval(0.0)), twin(0.0)},
    });
}

struct reduce_case {
    const char *text;
    interval a;
    std::optional<fields> want;
};

TEST(IntervalFunctions, ReducePeriod) {
    const reduce_case cases[] = {
        {"already in [0, p)", interval(1.0, 2.0), range(1.0, 2.0)},
        {"one period back", interval(-1.0, 0.0), range(two_pi - 1.0, two_pi)},
        {"one period on", interval(7.0, 8.0), range(7.0 - two_pi, 8.0 - two_pi)},
        {"starting at p", interval(two_pi, 7.0), range(0.0, 7.0 - two_pi)},
        {"a point", interval(7.0), twin(7.0 - two_pi)},
        {"periods beyond an int", interval(1e12, 1e12 + 1.0), std::nullopt},
        {"the whole line", interval(-1e60, 1e60), std::nullopt},
    };
    for (const reduce_case &row : cases) {
        SCOPED_TRACE(row.text);
        const std::optional<interval> got = reduce_period(row.a, two_pi);
        // This must be fatal: past it, a value in got guarantees one in want, so both can be
        // dereferenced below.
        ASSERT_EQ(got.has_value(), row.want.has_value());
        if (got) {
            expect_fields(*got, *row.want);
        }
    }
}

} // namespace

} // namespace vantrelo
