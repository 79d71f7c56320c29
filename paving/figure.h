// A figure for a paper: the drawn boxes of one plane of a run with their colours, axes with ticks,
// a legend of the colours that occur and a caption. The model and its layout are headless; a Qt
// library paints them (figure/figure_writer.h).
#pragma once

#include "interval/box.h"
#include "interval/eval.h"
#include "paving/canvas.h"
#include "paving/map_formulas.h"
#include "paving/run_inputs.h"
#include "paving/run_window.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantrelo {

inline constexpr int default_figure_width = 800;
inline constexpr int default_figure_height = 600;

// The text of the layout is set at this pixel size; the layout reserves room for it without
// measuring a font, from an average character width.
inline constexpr double figure_font_pixels = 12;
inline constexpr double figure_line_height = 16;
inline constexpr double figure_char_width = 7;
inline constexpr double figure_tick_length = 5;
inline constexpr double figure_swatch_size = 10;

// A rectangle of the world plane; low bounds first.
struct world_rect {
    double x_lo = 0, x_hi = 0, y_lo = 0, y_hi = 0;
    friend bool operator==(const world_rect &, const world_rect &) = default;
};

// A drawn box as the paving gives it: 1 to 4, 0 for undecided, or outside_domain.
struct figure_box {
    world_rect area;
    int degree = 0;
};

// The file formats a figure is written in (figure/figure_writer.h).
enum class figure_format { svg, pdf, png };

struct figure {
    world_rect world;
    std::vector<figure_box> boxes;
    std::vector<std::string> caption;
    int width = default_figure_width;
    int height = default_figure_height;
    // One world unit is as long on both axes: the plot area shrinks along one of them.
    bool equal_aspect = false;
};

// A rectangle of the figure's pixels, y growing downwards.
struct pixel_rect {
    double left = 0, top = 0, width = 0, height = 0;
};

// A tick at a world value; at is the pixel column (x axis) or row (y axis) it falls on.
struct axis_tick {
    double value = 0;
    double at = 0;
    std::string label;
};

struct legend_entry {
    tcolor color;
    std::string text;
    // The swatch; the text follows it on its right, on the same line.
    pixel_rect swatch;
};

// A line of text: left edge and the top of its line.
struct text_line {
    std::string text;
    double left = 0, top = 0;
};

struct figure_layout {
    // The world rectangle the plot shows, each range of nonzero width.
    world_rect world;
    pixel_rect plot;
    std::vector<axis_tick> x_ticks, y_ticks;
    std::vector<legend_entry> legend;
    std::vector<text_line> caption;
};

// Throws std::invalid_argument when the figure leaves no room for its plot.
figure_layout lay_out(const figure &f);

// Where world point (x, y) falls in the plot.
double pixel_x(const figure_layout &layout, double x);
double pixel_y(const figure_layout &layout, double y);
// The box's pixels, clipped to the plot; nothing when the box lies outside it.
std::optional<pixel_rect> pixel_area(const figure_layout &layout, const world_rect &area);

// The values of the ticks over [lo, hi] at a step of 1, 2 or 5 times a power of ten, the smallest
// that gives at most max_count + 1 ticks.
std::vector<double> nice_ticks(double lo, double hi, int max_count);
// A tick value as the classic locale writes it, with as many decimals as a step of nice_ticks
// needs.
std::string tick_label(double value, double step);

// What the window's legend calls the boxes of a degree.
std::string legend_text(int degree);
// The colour the paving draws the boxes of a degree in.
tcolor degree_color(int degree);

// The inputs of a run that a figure tells.
struct figure_setup {
    std::string f1, f2;
    world_rect domain;
    double epsilon = 0;
    rounding_mode rounding = rounding_mode::nearest;
    int width = default_figure_width;
    int height = default_figure_height;
    bool equal_aspect = false;
};

// A box as on_drawn gives it.
figure_box drawn_box(const box &b, int degree);
// The box of the paving that an area was made of.
box box_of(const world_rect &area);
// The setup of a run's figures at the default size: its formulas as typed, its domain box, its
// epsilon and its rounding.
figure_setup figure_setup_of(const run_inputs &inputs, const run_texts &texts);

// The image plane that every run shows.
world_rect default_image_plane();

// The image enclosure of each box under f, in its rounding, with the box's degree; boxes whose
// enclosure is empty, not a number or unbounded (a bound at or beyond big_bound) are left out.
std::vector<figure_box> image_boxes(const std::vector<figure_box> &domain_boxes,
                                    const map_formulas &f);
// The smallest rectangle that holds the boxes; all zero when there are none.
world_rect hull_of(std::span<const figure_box> boxes);
// The hull of the boxes, a range of zero width widened to one; the default image plane when there
// are no boxes.
world_rect fitted_plane(const std::vector<figure_box> &boxes);
// Draws the boxes in their colours on the whole of c, which shows plane, as the paving draws on
// the window's paint boxes.
void draw_figure_boxes(canvas &c, const world_rect &plane, const std::vector<figure_box> &boxes);

// The figure of the domain plane, and of the image plane over plane.
figure domain_figure(std::vector<figure_box> boxes, const figure_setup &setup);
figure image_figure(std::vector<figure_box> boxes, const world_rect &plane,
                    const figure_setup &setup);

} // namespace vantrelo
