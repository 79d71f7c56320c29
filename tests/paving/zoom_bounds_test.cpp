#include "paving/number_text.h"
#include "paving/short_number.h"
#include "paving/zoom_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vantrelo {

namespace {

struct decimal_case {
    double value;
    double lo;
    double hi;
    double shortest;
};

TEST(ShortestDecimal, FewestDigitsNearestTheValue) {
    const decimal_case cases[] = {
        {1.2345678, 1.225, 1.236, 1.23},
        // The start-up domain's column 100, half a pixel either side.
        {-0.5967741935483871, -0.5987903225806451, -0.5947580645161291, -0.597},
        // Zero has no digits to spare, wherever the value lies.
        {0, -0.002, 0.002, 0},
        {0.0004, -0.001, 0.0018, 0},
        {-3.7, -4.2, 0.5, 0},
        // A power of ten inside the interval, below or above the value.
        {1.02, 0.95, 1.05, 1},
        {0.98, 0.95, 1.01, 1},
        {-9.96, -10.02, -9.9, -10},
        // Two of one length in reach: the nearer; one side only: that one.
        {123456.7, 123400, 123500, 123500},
        {0.594, 0.5939, 0.6, 0.6},
        {2.5, 2.5, 2.6, 2.5},
        {1.23456e-10, 1.2345e-10, 1.2347e-10, 1.2346e-10},
        {6.02214e23, 6.0e23, 6.1e23, 6e23},
        // Tiny spans keep the value's own digits, as far as the window shows them, or the value.
        {1.000000000001, 1.000000000001, 1.000000000001, 1.000000000001},
        {-1.000000000001, -1.0000000000011, -1.0000000000009, -1.000000000001},
        {0.1 + 0.2, 0.1 + 0.2, 0.1 + 0.2, 0.1 + 0.2},
    };
    for (const decimal_case &c : cases) {
        SCOPED_TRACE(float_to_str(c.value) + " in [" + float_to_str(c.lo) + ", " +
                     float_to_str(c.hi) + "]");
        EXPECT_EQ(shortest_decimal(c.value, c.lo, c.hi), c.shortest);
    }
}

// Over random values and spans of every scale: the decimal lies in the span, and its text is no
// longer than the value's.
TEST(ShortestDecimal, StaysInTheSpanAndIsNoLongerThanTheValue) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::uniform_real_distribution<double> share(0, 1);
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        const double width = std::fabs(value) * std::pow(10.0, -share(random) * 12);
        const double lo = value - share(random) * width;
        const double hi = value + share(random) * width;
        const double shortest = shortest_decimal(value, lo, hi);
        SCOPED_TRACE(float_to_str(value) + " in [" + float_to_str(lo) + ", " + float_to_str(hi) +
                     "] gives " + float_to_str(shortest));
        ASSERT_GE(shortest, lo);
        ASSERT_LE(shortest, hi);
        ASSERT_LE(float_to_str(shortest).size(), float_to_str(value).size());
    }
}

struct side_case {
    const char *name;
    pixel_axis axis;
    int a;
    int b;
    std::optional<zoomed_bounds> bounds;
};

// The start-up domain [-1, 1] x [-0.1, 0.1] on the 497 x 361 picture; rows run from the top.
constexpr pixel_axis start_up_x{-1, 1, 497};
constexpr pixel_axis start_up_rows{0.1, -0.1, 361};

TEST(ZoomedSide, BoundsOfTheDraggedPixels) {
    const side_case cases[] = {
        {"columns 100 to 400", start_up_x, 100, 400, zoomed_bounds{-0.597, 0.613}},
        {"columns 400 to 100", start_up_x, 400, 100, zoomed_bounds{-0.597, 0.613}},
        {"rows 50 to 300", start_up_rows, 50, 300, zoomed_bounds{-0.0667, 0.072}},
        {"the whole width", start_up_x, 0, 496, zoomed_bounds{-1, 1}},
        {"bounds typed in reverse", {1, -1, 497}, 100, 400, zoomed_bounds{-0.613, 0.597}},
        {"one column", start_up_x, 7, 7, std::nullopt},
        {"no run yet: all bounds 0", {0, 0, 497}, 5, 100, std::nullopt},
    };
    for (const side_case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<zoomed_bounds> side = zoomed_side(c.axis, c.a, c.b);
        ASSERT_EQ(side.has_value(), c.bounds.has_value());
        if (side) {
            EXPECT_EQ(side->lower, c.bounds->lower);
            EXPECT_EQ(side->upper, c.bounds->upper);
        }
    }
}

bool within_pixel(const pixel_axis &axis, int pixel, double value) {
    const double half_step = std::fabs(axis.last - axis.first) / (axis.count - 1) / 2;
    return std::fabs(value - axis.at(pixel)) <= half_step * (1 + 1e-9);
}

// Neighbouring pixels share an edge, often the shortest number of both: the bounds still differ,
// and each stays in its own pixel.
TEST(ZoomedSide, NeighbouringPixelsGiveTwoBoundsEachInItsPixel) {
    for (const pixel_axis axis : {pixel_axis{0.05, 49.65, 497}, pixel_axis{49.65, 0.05, 497},
                                  start_up_x, start_up_rows, pixel_axis{-3e-7, 5e-7, 361}}) {
        for (int a = 0; a + 1 < axis.count; ++a) {
            SCOPED_TRACE(float_to_str(axis.first) + " to " + float_to_str(axis.last) + ", pixel " +
                         std::to_string(a));
            const std::optional<zoomed_bounds> side = zoomed_side(axis, a, a + 1);
            ASSERT_TRUE(side.has_value());
            EXPECT_LT(side->lower, side->upper);
            const bool rising = axis.last > axis.first;
            EXPECT_TRUE(within_pixel(axis, rising ? a : a + 1, side->lower));
            EXPECT_TRUE(within_pixel(axis, rising ? a + 1 : a, side->upper));
        }
    }
}

} // namespace

} // namespace vantrelo
