/*
 * Checks intersect, hull, disjoint, subset and contains on ordinary, point and empty intervals.
 * Each row of the pair table goes through four of these functions, and pairs that differ in order
 * show which of them depend on it. The empty operand has bounds in the right order, so that its
 * flag alone makes it empty and a function that reads just the bounds gives itself away.
 */
#include "interval/interval.h"
#include "interval_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrelo {

namespace {

const interval gone = flagged_empty(1.0, 5.0);

struct set_case {
    interval a;
    interval b;
    fields intersection;
    fields joined;
    bool disjoint, a_in_b;
};

// intersect takes the larger lower and the smaller upper bound and leaves them crossed when
// nothing is shared: [1, 2] and [3, 4] give 3 and 2, flagged empty. With gone = [1, 5] the bounds
// 2 and 3 are in order, yet the flag is still expected.
TEST(IntervalSets, PairsOfIntervals) {
    const set_case cases[] = {
        {interval(1.0, 2.0),
         interval(3.0, 4.0),
         {3.0, 2.0, true, true},
         range(1.0, 4.0),
         true,
         false},
        {interval(3.0, 4.0),
         interval(1.0, 2.0),
         {3.0, 2.0, true, true},
         range(1.0, 4.0),
         true,
         false},
        // Touching intervals meet in a point.
        {interval(1.0, 2.0), interval(2.0, 3.0), twin(2.0), range(1.0, 3.0), false, false},
        {interval(1.0, 3.0), interval(2.0, 4.0), range(2.0, 3.0), range(1.0, 4.0), false, false},
        {interval(1.0, 2.0), interval(1.0, 2.0), range(1.0, 2.0), range(1.0, 2.0), false, true},
        {interval(1.5), interval(1.0, 2.0), twin(1.5), range(1.0, 2.0), false, true},
        {interval(2.0), interval(2.0), twin(2.0), twin(2.0), false, true},
        {interval(1.0), interval(3.0), {3.0, 1.0, true, true}, range(1.0, 3.0), true, false},
        // An empty operand: intersect flags the result, hull returns the other operand,
        // disjoint answers true, and subset reads the stored bounds only.
        {gone, interval(2.0, 3.0), {2.0, 3.0, true, true}, range(2.0, 3.0), true, false},
        {interval(2.0, 3.0), gone, {2.0, 3.0, true, true}, range(2.0, 3.0), true, true},
    };
    for (const set_case &row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.a) + " and " + testing::PrintToString(row.b));
        {
            SCOPED_TRACE("intersect");
            expect_fields(intersect(row.a, row.b), row.intersection);
        }
        {
            SCOPED_TRACE("hull");
            expect_fields(hull(row.a, row.b), row.joined);
        }
        EXPECT_EQ(disjoint(row.a, row.b), row.disjoint);
        EXPECT_EQ(subset(row.a, row.b), row.a_in_b);
    }
}

struct contains_case {
    interval a;
    double v;
    bool inside;
};

// The last row has 3 inside the stored bounds [1, 5], so the answer false can come only from the
// empty flag.
TEST(IntervalSets, Contains) {
    const contains_case cases[] = {
        {interval(1.0, 2.0), 2.0, true},  {interval(1.0, 2.0), 1.0, true},
        {interval(1.0, 2.0), 2.5, false}, {interval(1.0, 2.0), 0.5, false},
        {interval(2.0), 2.0, true},       {interval(), 0.0, true},
        {interval(), -999.0, false},      {gone, 3.0, false},
    };
    for (const contains_case &row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.a) + " holds " + std::to_string(row.v));
        EXPECT_EQ(contains(row.a, row.v), row.inside);
    }
}

} // namespace

} // namespace vantrelo
