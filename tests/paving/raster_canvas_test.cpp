/*
 * Each test draws rectangles on a 6 by 5 surface and compares all of it, turned into a string of
 * letters, with an expected picture. Reading back every pixel means that a stray one outside the
 * rectangle fails as surely as a missing one inside. The table test sets brush and pen, then draws
 * once on a new surface. The later tests draw again on the same surface to see what survives
 * underneath.
 */
#include "paving/raster_canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

namespace vantrelo {

namespace {

constexpr int surface_width = 6;
constexpr int surface_height = 5;

// Rows from the top, separated by '/': '.' white, 'R' the red brush, 'B' the blue pen.
char pixel_letter(tcolor c) {
    if (c == clWhite) {
        return '.';
    }
    if (c == clRed) {
        return 'R';
    }
    // Any other colour becomes '?', so a wrong colour shows in the failure text instead of passing
    // for white.
    return c == clBlue ? 'B' : '?';
}

std::string picture_of(const raster_canvas &surface) {
    std::string rows;
    for (int y = 0; y < surface_height; ++y) {
        rows += y == 0 ? "" : "/";
        for (int x = 0; x < surface_width; ++x) {
            rows += pixel_letter(surface.pixel(x, y));
        }
    }
    return rows;
}

// These two must stay above rectangle_cases: the table copies them during start-up, and globals of
// one file are built in the order they are written.
const std::string blank = "....../....../....../....../......";
const std::string all_brush = "RRRRRR/RRRRRR/RRRRRR/RRRRRR/RRRRRR";

struct rectangle_case {
    const char *name;
    // Two opposite corners as x, y, x, y, in either order; the larger edge is exclusive. {1, 1, 5,
    // 4} covers columns 1 to 4 and rows 1 to 3.
    std::array<int, 4> corners;
    tbrush_style style;
    std::string expected;
};

// Clipping must not move the outline. {-2, -2, 3, 3} has its left and top edges off the surface,
// so only column 2 and row 2 are blue. The INT_MIN to INT_MAX rows have a width that does not fit
// in an int.
const rectangle_case rectangle_cases[] = {
    {"inside", {1, 1, 5, 4}, bsSolid, "....../.BBBB./.BRRB./.BBBB./......"},
    {"reversed_corners", {5, 4, 1, 1}, bsSolid, "....../.BBBB./.BRRB./.BBBB./......"},
    {"clear_brush", {1, 1, 5, 4}, bsClear, "....../.BBBB./.B..B./.BBBB./......"},
    {"whole_surface", {0, 0, 6, 5}, bsSolid, "BBBBBB/BRRRRB/BRRRRB/BRRRRB/BBBBBB"},
    {"one_column", {2, 1, 3, 4}, bsSolid, "....../..B.../..B.../..B.../......"},
    {"past_top_left", {-2, -2, 3, 3}, bsSolid, "RRB.../RRB.../BBB.../....../......"},
    {"past_bottom_right", {3, 2, 10, 10}, bsSolid, "....../....../...BBB/...BRR/...BRR"},
    {"corner_pixel_only", {-3, -3, 1, 1}, bsSolid, "B...../....../....../....../......"},
    {"zero_width", {2, 1, 2, 4}, bsSolid, blank},
    {"zero_height", {1, 3, 5, 3}, bsSolid, blank},
    {"left_of_surface", {-5, 0, 0, 5}, bsSolid, blank},
    {"below_surface", {0, 5, 6, 9}, bsSolid, blank},
    {"int_range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, bsSolid, all_brush},
    {"int_range_band", {INT_MAX, 1, INT_MIN, 4}, bsSolid, "....../BBBBBB/RRRRRR/BBBBBB/......"},
    {"int_max_edge", {INT_MAX, 0, INT_MAX, 5}, bsSolid, blank},
    {"int_min_corner", {INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 1}, bsSolid, blank},
};

class rectangle_test : public testing::TestWithParam<rectangle_case> {};

TEST_P(rectangle_test, fills_and_outlines_the_clipped_area) {
    const rectangle_case &c = GetParam();
    raster_canvas surface(surface_width, surface_height);
    surface.set_brush_style(c.style);
    surface.set_brush_color(clRed);
    surface.set_pen_color(clBlue);
    surface.rectangle(c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
    EXPECT_EQ(picture_of(surface), c.expected);
}

INSTANTIATE_TEST_SUITE_P(table, rectangle_test, testing::ValuesIn(rectangle_cases),
                         [](const testing::TestParamInfo<rectangle_case> &info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(raster_canvas, starts_white_with_the_documented_pixel_layout) {
    raster_canvas surface(surface_width, surface_height);
    EXPECT_EQ(picture_of(surface), blank);
    surface.set_brush_color(tcolor{0x12, 0x34, 0x56});
    surface.set_pen_color(tcolor{0x12, 0x34, 0x56});
    surface.rectangle(4, 2, 5, 3);
    // Pixels are stored row by row, here at index 2 * 6 + 4 = 16, with 0xFF in the top byte. The
    // neighbour at 15 must stay white.
    EXPECT_EQ(surface.pixels()[2 * surface_width + 4], 0xFF123456u);
    EXPECT_EQ(surface.pixels()[2 * surface_width + 3], 0xFFFFFFFFu);
}

TEST(raster_canvas, clear_brush_keeps_what_is_underneath) {
    raster_canvas surface(surface_width, surface_height);
    surface.set_brush_color(clRed);
    surface.set_pen_color(clRed);
    surface.rectangle(0, 0, surface_width, surface_height);
    surface.set_brush_style(bsClear);
    // A white brush would show if the clear style were ignored: the middle would turn to '.'
    // instead of staying red.
    surface.set_brush_color(clWhite);
    surface.set_pen_color(clBlue);
    surface.rectangle(1, 1, 5, 4);
    EXPECT_EQ(picture_of(surface), "RRRRRR/RBBBBR/RBRRBR/RBBBBR/RRRRRR");
}

// A pen in the brush's colour: a solid rectangle is one filled area, a clear one still outlined.
TEST(raster_canvas, pen_in_the_brush_colour) {
    raster_canvas surface(surface_width, surface_height);
    surface.set_brush_color(clBlue);
    surface.set_pen_color(clBlue);
    surface.rectangle(1, 1, 5, 4);
    EXPECT_EQ(picture_of(surface), "....../.BBBB./.BBBB./.BBBB./......");
    surface.set_brush_style(bsClear);
    surface.set_pen_color(clRed);
    surface.set_brush_color(clRed);
    surface.rectangle(0, 0, 6, 5);
    EXPECT_EQ(picture_of(surface), "RRRRRR/RBBBBR/RBBBBR/RBBBBR/RRRRRR");
}

} // namespace

} // namespace vantrelo
