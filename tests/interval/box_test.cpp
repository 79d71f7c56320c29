/*
 * Checks boxes, which are short vectors of intervals with an empty flag of their own. That flag is
 * separate from the emptiness of a component, and much of the testing is about which operations
 * keep it, drop it or set it. make_box builds the inputs, and expect_box compares the dimension,
 * the flag and the stored fields of each component, so a component left unwritten shows up as
 * placeholder. The expected bounds are exact because the inputs are small binary fractions.
 */
#include "interval/box.h"
#include "interval_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrelo {

namespace {

// The flag is set independently of the components, so a box can be flagged empty while holding
// ordinary intervals. Box indices start at 1 and vector indices at 0, hence the shift by one.
box make_box(std::vector<interval> components, bool flagged_empty = false) {
    box b(static_cast<int>(components.size()), true);
    for (int i = 1; i <= b.dim; ++i) {
        b[i] = components[static_cast<std::size_t>(i - 1)];
    }
    b.empty = flagged_empty;
    return b;
}

// The box(n, true) component that no operation has written.
const fields placeholder = {0.0, -999.0, true, false};

void expect_box(const box &got, const std::vector<fields> &want, bool want_empty) {
    // The dimensions must agree before the loop, which indexes want by the box's own dimension.
    ASSERT_EQ(got.dim, static_cast<int>(want.size()));
    EXPECT_EQ(got.empty, want_empty);
    for (int i = 1; i <= got.dim; ++i) {
        SCOPED_TRACE("component " + std::to_string(i));
        expect_fields(got[i], want[static_cast<std::size_t>(i - 1)]);
    }
}

// In flagged only the box flag says empty; its components are normal intervals, so a result
// computed from them reveals whether an operation looked at the flag.
const box unit = make_box({interval(0.0, 1.0), interval(0.0, 1.0)});
const box flagged = make_box({interval(0.0, 1.0), interval(2.0, 4.0)}, true);

// A default box has one component, the point 0, and is flagged empty, while a sized box is not
// flagged even before its components are written. Dimensions 0 and 5 are refused.
TEST(Box, Construction) {
    expect_box(box(), {point(0.0)}, true);
    expect_box(box(2, true), {placeholder, placeholder}, false);
    expect_box(box(3, false), {point(0.0), point(0.0), point(0.0)}, false);
    EXPECT_THROW(box(5, true), std::length_error);
    EXPECT_THROW(box(0, true), std::length_error);
}

TEST(Box, IndexingIsOneBased) {
    box b(2, true);
    b[1] = interval(1.0, 2.0);
    b[2] = interval(5.0);
    expect_fields(b.comps[0], range(1.0, 2.0));
    expect_fields(b.comps[1], point(5.0));
}

TEST(Box, CopiesKeepComponentsAsStored) {
    box b = make_box({interval(1.0, 3.0), interval(4.0)}, true);
    // Narrowing [1, 3] to an upper bound of 1 leaves equal bounds with the third field still true.
    // A copy must carry that over and not rebuild the component from its bounds.
    b[1].set_upper(1.0);
    const std::vector<fields> stored = {{1.0, 1.0, true, false}, point(4.0)};

    const box copied(b);
    expect_box(copied, stored, true);

    // The target starts with three components, so assignment must also change the dimension to
    // two.
    box assigned(3, true);
    assigned = b;
    expect_box(assigned, stored, true);

    // Going through a reference makes source and target the same object, and assignment must leave
    // it unchanged.
    box &self = b;
    b = self;
    expect_box(b, stored, true);
}

struct widest_case {
    std::vector<interval> components;
    int widest;
    double width;
};

// The first of equally wide components wins: widths 1, 3, 3, 2 give component 2. Points have width
// 0, so a box made only of points gives component 1.
TEST(Box, WidestComponent) {
    const widest_case cases[] = {
        {{interval(0.0, 2.0), interval(5.0, 7.0)}, 1, 2.0},
        {{interval(0.0, 1.0), interval(0.0, 3.0)}, 2, 3.0},
        {{interval(4.0), interval(5.0)}, 1, 0.0},
        {{interval(0.0, 1.0), interval(0.0, 3.0), interval(1.0, 4.0), interval(0.0, 2.0)}, 2, 3.0},
    };
    for (const widest_case &row : cases) {
        const box b = make_box(row.components);
        SCOPED_TRACE("widest " + std::to_string(row.widest));
        EXPECT_EQ(widest_component(b), row.widest);
        EXPECT_EQ(width(b), row.width);
    }
}

struct bisect_case {
    const char *text;
    box b;
    std::vector<fields> lower, upper;
};

// The cut goes through the middle of the widest component and both halves keep the cut point: [0,
// 4] becomes [0, 2] and [2, 4]. A box of points cannot shrink, so both halves equal it, and code
// that bisects repeatedly must stop by width.
TEST(Box, Bisect) {
    const bisect_case cases[] = {
        {"along y",
         make_box({interval(0.0, 1.0), interval(0.0, 4.0)}),
         {range(0.0, 1.0), range(0.0, 2.0)},
         {range(0.0, 1.0), range(2.0, 4.0)}},
        {"a square along x",
         make_box({interval(0.0, 2.0), interval(0.0, 2.0)}),
         {range(0.0, 1.0), range(0.0, 2.0)},
         {range(1.0, 2.0), range(0.0, 2.0)}},
        {"all points",
         make_box({interval(1.0), interval(2.0)}),
         {point(1.0), point(2.0)},
         {point(1.0), point(2.0)}},
    };
    for (const bisect_case &row : cases) {
        SCOPED_TRACE(row.text);
        box lower_half, upper_half;
        bisect(row.b, lower_half, upper_half);
        expect_box(lower_half, row.lower, false);
        expect_box(upper_half, row.upper, false);
    }
}

// Component 2 is the wider one, so [2, 4] is cut at 3 as usual, and both halves inherit the flag.
TEST(Box, BisectKeepsTheEmptyFlag) {
    box lower_half, upper_half;
    bisect(flagged, lower_half, upper_half);
    expect_box(lower_half, {range(0.0, 1.0), range(2.0, 3.0)}, true);
    expect_box(upper_half, {range(0.0, 1.0), range(3.0, 4.0)}, true);
}

// The midpoint is computed from the components alone: the middle of [2, 4] is 3 whatever the flag
// says.
TEST(Box, MidpointIsNeverFlaggedEmpty) {
    expect_box(midpoint(flagged), {point(0.5), point(3.0)}, false);
}

// The flag of shift does not reach any of the results. Subtraction crosses the bounds: [0, 1] -
// [1, 2] runs from 0-2 to 1-1, giving [-2, 0].
TEST(Box, ArithmeticIsComponentWise) {
    const box shift = make_box({interval(1.0, 2.0), interval(-1.0)}, true);
    expect_box(unit + shift, {range(1.0, 3.0), range(-1.0, 0.0)}, false);
    expect_box(-shift, {range(-2.0, -1.0), point(1.0)}, false);
    expect_box(unit - shift, {range(-2.0, 0.0), range(1.0, 2.0)}, false);

    // An empty component passes through addition with its bounds 3 and 2 untouched and without
    // flagging the box, while the other component is added normally.
    const box holed = make_box({flagged_empty(3.0, 2.0), interval(1.0)});
    expect_box(holed + unit, {{3.0, 2.0, true, true}, range(1.0, 2.0)}, false);
}

struct pair_case {
    const char *text;
    box a, b;
    bool disjoint, a_in_b;
};

// Boxes are disjoint as soon as one component is apart, and touching at a corner still counts as
// meeting. A subset needs every component inside, so one side sticking out is enough to fail.
TEST(Box, DisjointAndSubset) {
    // This box has one component, the point 0. Compared by components, the point box {0} would lie
    // inside it; the expected false shows that the flag decides first.
    const box empty_box;
    const pair_case cases[] = {
        {"corner contact", unit, make_box({interval(1.0, 2.0), interval(1.0, 2.0)}), false, false},
        {"apart along x", unit, make_box({interval(1.5, 2.0), interval(0.0, 1.0)}), true, false},
        {"itself", unit, unit, false, true},
        {"inside", make_box({interval(0.25, 0.5), interval(0.5)}), unit, false, true},
        {"one side sticks out", unit, make_box({interval(0.0, 2.0), interval(0.0, 0.5)}), false,
         false},
        {"empty box in anything", empty_box, make_box({interval(-1.0, 1.0)}), false, true},
        {"non-empty box in an empty one", make_box({interval(0.0)}), empty_box, false, false},
    };
    for (const pair_case &row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(disjoint(row.a, row.b), row.disjoint);
        EXPECT_EQ(subset(row.a, row.b), row.a_in_b);
    }
}

// Each component takes the larger lower and the smaller upper bound. Intervals meeting in a single
// point are not empty: [0, 1] and [1, 2] give 1. For [0, 1] and [2, 3] the crossed bounds 2 and 1
// are stored as the empty component.
TEST(Box, Intersect) {
    expect_box(intersect(unit, make_box({interval(1.0, 2.0), interval(0.0, 1.0)})),
               {twin(1.0), range(0.0, 1.0)}, false);
    expect_box(intersect(unit, make_box({interval(0.5, 2.0), interval(-1.0, 0.5)})),
               {range(0.5, 1.0), range(0.0, 0.5)}, false);
    // The first empty component ends the work: the second stays a placeholder.
    expect_box(intersect(unit, make_box({interval(2.0, 3.0), interval(0.0, 1.0)})),
               {{2.0, 1.0, true, true}, placeholder}, true);
    // Here the gap is in the last component, so the first has already been written when the box is
    // flagged.
    expect_box(intersect(unit, make_box({interval(0.0, 1.0), interval(2.0, 3.0)})),
               {range(0.0, 1.0), {2.0, 1.0, true, true}}, true);
    // A flagged operand settles the result before any component is computed, so both stay
    // placeholders.
    expect_box(intersect(flagged, unit), {placeholder, placeholder}, true);
    expect_box(intersect(unit, flagged), {placeholder, placeholder}, true);
}

// The hull spans any gap: [0, 1] and [2, 3] give [0, 3]. A flagged operand adds nothing, so the
// result is the other box in either order.
TEST(Box, Hull) {
    expect_box(hull(unit, make_box({interval(2.0, 3.0), interval(5.0, 6.0)})),
               {range(0.0, 3.0), range(0.0, 6.0)}, false);
    expect_box(hull(flagged, unit), {range(0.0, 1.0), range(0.0, 1.0)}, false);
    expect_box(hull(unit, flagged), {range(0.0, 1.0), range(0.0, 1.0)}, false);
    // Neither operand is flagged, but component 1 is empty in both, so the hull is flagged. Unlike
    // intersect, it still computes the component after the empty one.
    const box holed = make_box({flagged_empty(3.0, 2.0), interval(1.0)});
    expect_box(hull(holed, holed), {{3.0, 2.0, true, true}, twin(1.0)}, true);
}

} // namespace

} // namespace vantrelo
