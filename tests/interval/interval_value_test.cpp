/*
 * Pins how an interval value is built, read, changed and copied. Its bounds are put in order on
 * construction, but the setters and assignment leave whatever they produce, so a range may hold
 * equal or crossed bounds until it is copied.
 */
#include "interval/interval.h"
#include "interval_checks.h"

#include <gtest/gtest.h>

namespace vantrelo {

namespace {

struct construction_case {
    const char *text;
    interval made;
    fields want;
};

TEST(IntervalValue, Construction) {
    const construction_case cases[] = {
        {"default", interval(), point(0.0)},
        {"one value", interval(2.5), point(2.5)},
        {"bounds in order", interval(1.0, 3.0), range(1.0, 3.0)},
        {"bounds reversed", interval(3.0, 1.0), range(1.0, 3.0)},
        {"equal bounds", interval(2.0, 2.0), twin(2.0)},
    };
    for (const construction_case &row : cases) {
        SCOPED_TRACE(row.text);
        expect_fields(row.made, row.want);
    }
}

struct accessor_case {
    const char *text;
    interval v;
    double lower, upper, point_value, width, midpoint, magnitude;
};

// A range answers point_value with -9999, so that number cannot tell a range from a point at
// -9999. magnitude is the larger absolute bound: [-5, 2] gives 5.
TEST(IntervalValue, Accessors) {
    const accessor_case cases[] = {
        {"default point reads hi as 0", interval(), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
        {"point", interval(-3.0), -3.0, -3.0, -3.0, 0.0, -3.0, 3.0},
        {"range", interval(1.0, 3.0), 1.0, 3.0, -9999.0, 2.0, 2.0, 3.0},
        {"range straddling 0", interval(-5.0, 2.0), -5.0, 2.0, -9999.0, 7.0, -1.5, 5.0},
        {"symmetric range", interval(-2.0, 2.0), -2.0, 2.0, -9999.0, 4.0, 0.0, 2.0},
    };
    for (const accessor_case &row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.v.lower(), row.lower);
        EXPECT_EQ(row.v.upper(), row.upper);
        EXPECT_EQ(row.v.point_value(), row.point_value);
        EXPECT_EQ(row.v.width(), row.width);
        EXPECT_EQ(row.v.midpoint(), row.midpoint);
        EXPECT_EQ(row.v.magnitude(), row.magnitude);
    }
}

// set_upper has no effect on a point. On a range neither setter sorts the bounds or raises the
// empty flag, so 2 above 1 remains as it is.
TEST(IntervalValue, SettersLeavePointsAndFlagsAlone) {
    interval p(4.0);
    p.set_upper(9.0);
    expect_fields(p, point(4.0));
    p.set_lower(5.0);
    expect_fields(p, point(5.0));

    interval r(1.0, 3.0);
    r.set_upper(1.0);
    expect_fields(r, {1.0, 1.0, true, false});
    r.set_lower(2.0);
    expect_fields(r, {2.0, 1.0, true, false});
}

// Equal bounds become a twin when copied but stay a range when assigned. An empty interval keeps
// its crossed bounds 3 and 2 in a copy; sorting them would lose the trace of how it became empty.
TEST(IntervalValue, CopyNormalisesAndAssignmentDoesNot) {
    interval met(1.0, 3.0);
    met.set_upper(1.0);

    const interval copied(met);
    expect_fields(copied, twin(1.0));

    interval assigned(7.0, 8.0);
    assigned = met;
    expect_fields(assigned, {1.0, 1.0, true, false});

    const interval gone = flagged_empty(3.0, 2.0);
    const interval copied_empty(gone);
    expect_fields(copied_empty, {3.0, 2.0, true, true});
}

TEST(IntervalValue, Constants) {
    EXPECT_EQ(big_bound, 1e60);
    EXPECT_EQ(exp_cap, 20.0);
    EXPECT_EQ(half_pi, 1.5707963267948966);
    EXPECT_EQ(three_half_pi, 4.71238898038469);
    EXPECT_EQ(five_half_pi, 7.853981633974483);
    EXPECT_EQ(seven_half_pi, 10.995574287564276);
    EXPECT_EQ(two_pi, 6.283185307179586);
}

} // namespace

} // namespace vantrelo
