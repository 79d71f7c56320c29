/*
 * Boxes in world coordinates are drawn through a frame, which ties a canvas to an x and a y range,
 * and the surface is then scanned for where the colour landed. Most checks use one colour for
 * brush and pen, so the extent found takes in both the filling and the outline. World y grows
 * upward while pixel rows grow downward, which turns the expected rows around. The other tests
 * cover what draw_box does to the canvas settings, and when a range of zero width raises its
 * fault.
 */
#include "formulas.h"
#include "interval/fp_fault.h"
#include "paving/raster_canvas.h"
#include "paving/repere.h"

#include <gtest/gtest.h>

#include <climits>

namespace vantrelo {

namespace {

// Where the filled area of a drawn box starts and ends: the first and last coloured column and
// row, found by scanning the surface.
struct extent {
    // The start values are inside out, so the first match replaces all four. If nothing matches,
    // x2 stays -1, which the tests use to mean that the colour is absent.
    int x1 = INT_MAX, y1 = INT_MAX, x2 = -1, y2 = -1;
};

extent painted(const raster_canvas &c, tcolor color) {
    extent e;
    for (int y = 0; y < c.client_height(); ++y) {
        for (int x = 0; x < c.client_width(); ++x) {
            if (!(c.pixel(x, y) == color))
                continue;
            e.x1 = std::min(e.x1, x);
            e.y1 = std::min(e.y1, y);
            e.x2 = std::max(e.x2, x);
            e.y2 = std::max(e.y2, y);
        }
    }
    return e;
}

TEST(Repere, StartUpDomainCoversTheWholePaintBox) {
    raster_canvas c(497, 361);
    const repere frame = frame_over(c, -1, 1, -0.1, 0.1);
    draw_box(frame, make_box(-1, 1, -0.1, 0.1), clRed, clRed, bsSolid);
    const extent e = painted(c, clRed);
    EXPECT_EQ(e.x1, 0);
    EXPECT_EQ(e.y1, 0);
    EXPECT_EQ(e.x2, 496);
    EXPECT_EQ(e.y2, 360);
}

TEST(Repere, CornersTruncateTowardZeroAndWidenByOnePixel) {
    struct row {
        const char *name;
        box b;
        // First column, first row, last column, last row. For "interior", x from 2 to 4 gives
        // columns 2 to 4. World y 6 and 3 map to rows 4 and 7; the extra pixel goes on top, and
        // the bottom edge is exclusive, so rows 3 to 6 are painted.
        extent expected;
    };
    // A 10 x 10 surface over [0, 10] x [0, 10]: one world unit per pixel.
    const row rows[] = {
        {"interior", make_box(2, 4, 3, 6), {2, 3, 4, 6}},
        {"left edge at column -0.7 gives column 0", make_box(-0.7, 1, 3, 6), {0, 3, 1, 6}},
        {"left edge at column 3.9 gives column 3", make_box(3.9, 5, 3, 6), {3, 3, 5, 6}},
        {"past the right and top edges: clipped", make_box(8, 14, 8, 14), {8, 0, 9, 1}},
        {"a point box still covers a pixel", make_box(5, 5, 5, 5), {5, 4, 5, 4}},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        raster_canvas c(10, 10);
        draw_box(frame_over(c, 0, 10, 0, 10), r.b, clGreen, clGreen, bsSolid);
        const extent e = painted(c, clGreen);
        EXPECT_EQ(e.x1, r.expected.x1);
        EXPECT_EQ(e.y1, r.expected.y1);
        EXPECT_EQ(e.x2, r.expected.x2);
        EXPECT_EQ(e.y2, r.expected.y2);
    }
}

TEST(Repere, FarOutsideDrawsNothing) {
    raster_canvas c(10, 10);
    // The y range spans the whole frame, so only x keeps the box off the surface. Values this
    // large do not fit in an int and must not come back as columns inside it.
    draw_box(frame_over(c, 0, 10, 0, 10), make_box(1e30, 2e30, -3e40, 1e50), clBlue, clBlue,
             bsSolid);
    EXPECT_EQ(painted(c, clBlue).x2, -1);
}

TEST(Repere, EmptyBoxLeavesCanvasSettingsAlone) {
    raster_canvas c(10, 10);
    c.set_brush_color(clFuchsia);
    c.set_pen_color(clYellow);
    box b = make_box(1, 2, 1, 2);
    // The bounds still describe a visible box, so only the flag can stop the drawing.
    b.empty = true;
    draw_box(frame_over(c, 0, 10, 0, 10), b, clBlue, clBlue, bsSolid);
    EXPECT_EQ(c.brush_color(), clFuchsia);
    EXPECT_EQ(c.pen_color(), clYellow);
    EXPECT_EQ(painted(c, clBlue).x2, -1);
}

TEST(Repere, ZeroWidthRangeIsADivisionByZero) {
    raster_canvas c(10, 10);
    // The y range [3, 3] makes the vertical scale a division by zero, while the x range is valid.
    const repere frame = frame_over(c, 0, 10, 3, 3);
    try {
        draw_box(frame, make_box(1, 2, 3, 3), clBlue, clRed, bsSolid);
        FAIL() << "no fault";
    } catch (const arithmetic_fault &fault) {
        EXPECT_EQ(fault.kind(), fault_kind::division_by_zero);
    }
    EXPECT_EQ(c.brush_color(), clBlue) << "brush and pen are set before the mapping";
    EXPECT_EQ(c.pen_color(), clRed);
}

// Boxes drawn with the scale computed once land on the same pixels as with draw_box alone.
TEST(Repere, ScaleComputedOnceDrawsTheSamePixels) {
    raster_canvas each(497, 361), once(497, 361);
    const repere frame_each = frame_over(each, -4, 4, 0, 0.2);
    const repere frame_once = frame_over(once, -4, 4, 0, 0.2);
    const frame_scale scale = scale_of(frame_once);
    // The first box fills the frame, and the second is thinner than a pixel, as a column is 8 /
    // 497, about 0.016, wide. The last two reach past the frame.
    const box boxes[] = {make_box(-4, 4, 0, 0.2), make_box(-3.999, -3.998, 0.0001, 0.0002),
                         make_box(0.123, 0.124, 0.1, 0.1005), make_box(3.9, 5, -1, 0.05),
                         make_box(-1e20, 1e20, 0.05, 0.06)};
    const tcolor colors[] = {clYellow, clRed, clGreen, clFuchsia, clBlack};
    for (int i = 0; i < 5; ++i) {
        draw_box(frame_each, boxes[i], colors[i], colors[i], bsSolid);
        draw_box(frame_once, scale, boxes[i], colors[i], colors[i], bsSolid);
    }
    EXPECT_TRUE(each.pixels() == once.pixels());
    // With a scale computed beforehand the fault comes from scale_of, before there is any box to
    // draw.
    EXPECT_THROW(scale_of(frame_over(once, 0, 10, 3, 3)), arithmetic_fault);
}

TEST(Repere, ClearFramePaintsWhite) {
    raster_canvas c(10, 10);
    repere frame = frame_over(c, 0, 10, 0, 10);
    draw_box(frame, make_box(0, 10, 0, 10), clBlack, clBlack, bsSolid);
    clear_frame(frame);
    EXPECT_EQ(painted(c, clWhite).x2, 9);
    // White reaching column 9 could leave black elsewhere; this check rules that out.
    EXPECT_EQ(painted(c, clBlack).x2, -1);
}

} // namespace

} // namespace vantrelo
