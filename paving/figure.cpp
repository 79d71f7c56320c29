/*
 * Turns coloured world boxes into a figure and computes where its parts go in pixels, without
 * painting them. A figure is filled from boxes, a plane and a run's setup; for the image plane the
 * boxes are first mapped through the formulas. The layout then takes its margins from the text,
 * leaves the rest to the plot, and places ticks, legend and caption last, because they depend on
 * the final plot rectangle. World points are converted through that same layout, so boxes and
 * ticks agree. Drawing onto a canvas is a separate path that uses no layout.
 */
#include "paving/figure.h"

#include "interval/interval.h"
#include "paving/compiled_formula.h"
#include "paving/number_text.h"
#include "paving/pave_options.h"
#include "paving/repere.h"
#include "paving/run_window.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vantrelo {

namespace {

constexpr double outer_margin = 10;
constexpr double label_gap = 3;
// Ticks are kept at least this far apart: room for a label between two of them.
constexpr double min_x_tick_spacing = 90;
constexpr double min_y_tick_spacing = 45;
constexpr int legend_columns = 2;
constexpr double legend_column_gap = 24;
// The plot must keep at least this many pixels along each axis.
constexpr double min_plot_pixels = 20;

// A range of zero width is widened so that the plot has a scale.
void widen(double &lo, double &hi) {
    if (hi > lo)
        return;
    // Half the width grows with the value, so a large coordinate still gets a visible range: 0
    // becomes [-0.5, 0.5] and 10 becomes [5, 15].
    const double half = 0.5 * std::max(1.0, std::fabs(lo));
    lo -= half;
    hi += half;
}

world_rect shown(world_rect w) {
    widen(w.x_lo, w.x_hi);
    widen(w.y_lo, w.y_hi);
    return w;
}

// nice_ticks may return one value or none, and then there is no difference to take; 1 stands in as
// the step.
double step_of(const std::vector<double> &ticks) {
    return ticks.size() > 1 ? ticks[1] - ticks[0] : 1.0;
}

// Leaves each tick's pixel position at 0 for place_ticks to set, since lay_out also calls this
// just to measure labels, before the plot exists. At least one interval is asked for even when
// pixels is below spacing or negative; 464 pixels at a spacing of 45 ask for 10.
std::vector<axis_tick> ticks_along(double lo, double hi, double pixels, double spacing) {
    const std::vector<double> values =
        nice_ticks(lo, hi, std::max(1, static_cast<int>(pixels / spacing)));
    std::vector<axis_tick> ticks;
    for (double v : values)
        ticks.push_back({v, 0, tick_label(v, step_of(values))});
    return ticks;
}

double text_width(const std::string &text) {
    return figure_char_width * static_cast<double>(text.size());
}

double widest_label(const std::vector<axis_tick> &ticks) {
    double widest = 0;
    for (const axis_tick &t : ticks)
        widest = std::max(widest, text_width(t.label));
    return widest;
}

std::vector<int> degrees_present(const std::vector<figure_box> &boxes) {
    // Slots 0 to 4 are the degrees themselves and slot 5 is outside_domain, so a box must carry
    // one of these values or the index leaves the array.
    bool seen[6] = {};
    for (const figure_box &b : boxes)
        seen[b.degree == outside_domain ? 5 : b.degree] = true;
    // The window's order: the degrees, then the undecided boxes, then those outside the domain.
    std::vector<int> present;
    for (int degree : {1, 2, 3, 4, 0, outside_domain}) {
        if (seen[degree == outside_domain ? 5 : degree])
            present.push_back(degree);
    }
    return present;
}

// Rounds up, so an odd last entry gets its own row: 3 entries in 2 columns take 2 rows, and none
// take 0.
int legend_rows(std::size_t entries) {
    return static_cast<int>((entries + legend_columns - 1) / legend_columns);
}

// Below the plot: the x tick labels, the legend, the caption.
double bottom_margin(std::size_t legend_entries, std::size_t caption_lines) {
    // The terms mirror the offsets in place_text_below and must change with them, or the caption
    // would run past the figure's edge. With 3 legend entries and 3 caption lines: 30 + 32 + 6 +
    // 48 + 10 = 126 pixels.
    return figure_tick_length + label_gap + figure_line_height + 2 * label_gap +
           legend_rows(legend_entries) * figure_line_height + 2 * label_gap +
           static_cast<double>(caption_lines) * figure_line_height + outer_margin;
}

// Shrinks the plot along the axis whose unit would come out longer, keeping it centred; the other
// axis keeps its length exactly.
void equalise_units(pixel_rect &plot, const world_rect &w) {
    const double x_per_pixel = (w.x_hi - w.x_lo) / plot.width;
    const double y_per_pixel = (w.y_hi - w.y_lo) / plot.height;
    // The axis with more world units per pixel sets the scale for both. A 10 by 4 world on a 700
    // by 464 plot has 1/70 unit per pixel along x, so the height becomes 280 and the top moves
    // down by 92.
    if (x_per_pixel >= y_per_pixel) {
        const double height = (w.y_hi - w.y_lo) / x_per_pixel;
        plot.top += (plot.height - height) / 2;
        plot.height = height;
    } else {
        const double width = (w.x_hi - w.x_lo) / y_per_pixel;
        plot.left += (plot.width - width) / 2;
        plot.width = width;
    }
}

void place_ticks(figure_layout &layout) {
    const pixel_rect &p = layout.plot;
    const world_rect &w = layout.world;
    layout.x_ticks = ticks_along(w.x_lo, w.x_hi, p.width, min_x_tick_spacing);
    layout.y_ticks = ticks_along(w.y_lo, w.y_hi, p.height, min_y_tick_spacing);
    for (axis_tick &t : layout.x_ticks)
        t.at = pixel_x(layout, t.value);
    for (axis_tick &t : layout.y_ticks)
        t.at = pixel_y(layout, t.value);
}

void place_legend(figure_layout &layout, const std::vector<int> &degrees, double top, double left) {
    double column_width = 0;
    for (int degree : degrees)
        column_width = std::max(column_width, text_width(legend_text(degree)));
    // Both columns are as wide as the widest text needs. A text of 34 characters takes 238 pixels,
    // plus 10, 3 and 24, so the second column starts 275 pixels after the first.
    column_width += figure_swatch_size + label_gap + legend_column_gap;
    for (std::size_t k = 0; k < degrees.size(); ++k) {
        // Entries fill row by row: the integer quotient picks the row and the remainder the
        // column, so entry 2 starts the second row.
        const double row_top = top + static_cast<double>(k / legend_columns) * figure_line_height;
        const double swatch_left = left + static_cast<double>(k % legend_columns) * column_width;
        const double inset = (figure_line_height - figure_swatch_size) / 2;
        layout.legend.push_back(
            {degree_color(degrees[k]),
             legend_text(degrees[k]),
             {swatch_left, row_top + inset, figure_swatch_size, figure_swatch_size}});
    }
}

void place_text_below(figure_layout &layout, const figure &f, const std::vector<int> &degrees) {
    // Measured from the plot's actual bottom edge, so the legend and caption follow the plot up
    // when equal units have shortened it.
    const double legend_top = layout.plot.top + layout.plot.height + figure_tick_length +
                              label_gap + figure_line_height + 2 * label_gap;
    place_legend(layout, degrees, legend_top, outer_margin);
    double top = legend_top + legend_rows(degrees.size()) * figure_line_height + 2 * label_gap;
    for (const std::string &line : f.caption) {
        layout.caption.push_back({line, outer_margin, top});
        top += figure_line_height;
    }
}

// Written as a negated comparison so that NaN, which compares false, counts as unbounded too.
bool unbounded(double v) { return !(std::fabs(v) < big_bound); }

bool drawable(const box &image) {
    // Components of a box are numbered from 1. Emptiness is tested before the bounds are looked
    // at.
    for (int k = 1; k <= 2; ++k) {
        if (image[k].empty || unbounded(image[k].lower()) || unbounded(image[k].upper()))
            return false;
    }
    return true;
}

std::string bounds_text(double lo, double hi) {
    return "[" + float_to_str(lo) + ", " + float_to_str(hi) + "]";
}

std::vector<std::string> caption_of(const figure_setup &setup, const std::string &plane_name) {
    const world_rect &d = setup.domain;
    const char *rounding =
        setup.rounding == rounding_mode::rigorous ? "rigorous (outward)" : "to nearest";
    // Three lines, one per element; lay_out reserves height by their count, so a line added here
    // needs no other change.
    return {plane_name, "F1 = " + setup.f1 + ",   F2 = " + setup.f2,
            "Domain [x] = " + bounds_text(d.x_lo, d.x_hi) +
                ", [y] = " + bounds_text(d.y_lo, d.y_hi) +
                ";   epsilon = " + float_to_str(setup.epsilon) + ";   rounding " + rounding};
}

figure figure_of(std::vector<figure_box> boxes, const world_rect &world, const figure_setup &setup,
                 const std::string &plane_name) {
    figure f;
    f.world = world;
    f.boxes = std::move(boxes);
    f.caption = caption_of(setup, plane_name);
    f.width = setup.width;
    f.height = setup.height;
    f.equal_aspect = setup.equal_aspect;
    return f;
}

} // namespace

figure_layout lay_out(const figure &f) {
    figure_layout layout;
    layout.world = shown(f.world);
    const std::vector<int> degrees = degrees_present(f.boxes);
    const double top = outer_margin;
    const double bottom = bottom_margin(degrees.size(), f.caption.size());
    // The y labels' width depends on how many ticks fit, which the height alone decides.
    const double height = f.height - top - bottom;
    const double left = outer_margin +
                        widest_label(ticks_along(layout.world.y_lo, layout.world.y_hi, height,
                                                 min_y_tick_spacing)) +
                        label_gap + figure_tick_length;
    const double right = outer_margin + figure_char_width * 3;
    layout.plot = {left, top, f.width - left - right, height};
    if (layout.plot.width < min_plot_pixels || layout.plot.height < min_plot_pixels)
        throw std::invalid_argument("a figure of " + std::to_string(f.width) + " x " +
                                    std::to_string(f.height) +
                                    " pixels leaves no room for its plot");
    // Comes before the ticks and the text, which are positioned from the plot rectangle that this
    // may shrink and move.
    if (f.equal_aspect)
        equalise_units(layout.plot, layout.world);
    place_ticks(layout);
    place_text_below(layout, f, degrees);
    return layout;
}

// Relies on the layout's world having nonzero width, as lay_out ensures. A point outside the world
// is not clamped and falls outside the plot.
double pixel_x(const figure_layout &layout, double x) {
    const world_rect &w = layout.world;
    return layout.plot.left + (x - w.x_lo) / (w.x_hi - w.x_lo) * layout.plot.width;
}

double pixel_y(const figure_layout &layout, double y) {
    const world_rect &w = layout.world;
    // Measured down from the upper bound because pixel rows grow downwards: with y over [0, 2],
    // top 10 and height 400, y = 0.5 falls at 10 + 0.75 * 400 = 310.
    return layout.plot.top + (w.y_hi - y) / (w.y_hi - w.y_lo) * layout.plot.height;
}

std::optional<pixel_rect> pixel_area(const figure_layout &layout, const world_rect &area) {
    const world_rect &w = layout.world;
    const double x_lo = std::max(area.x_lo, w.x_lo), x_hi = std::min(area.x_hi, w.x_hi);
    const double y_lo = std::max(area.y_lo, w.y_lo), y_hi = std::min(area.y_hi, w.y_hi);
    // A box that only touches the edge passes with zero width or height. The negated form also
    // turns away NaN bounds.
    if (!(x_lo <= x_hi && y_lo <= y_hi))
        return std::nullopt;
    const double left = pixel_x(layout, x_lo), top = pixel_y(layout, y_hi);
    return pixel_rect{left, top, pixel_x(layout, x_hi) - left, pixel_y(layout, y_lo) - top};
}

std::vector<double> nice_ticks(double lo, double hi, int max_count) {
    // For [0, 1] and a count of 6, raw is about 0.167 and the magnitude 0.1; 0.1 is too small, so
    // the step is 0.2 and the ticks are the six values from 0 to 1.
    const double raw = (hi - lo) / std::max(1, max_count);
    // An empty, reversed, infinite or NaN range has no usable logarithm or step, so its low end is
    // the only tick.
    if (!(raw > 0) || !std::isfinite(raw))
        return {lo};
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * magnitude;
    for (double factor : {1.0, 2.0, 5.0}) {
        // The small tolerance keeps a step that equals raw but for rounding from being passed over
        // for the next larger one.
        if (factor * magnitude >= raw * (1 - 1e-12)) {
            step = factor * magnitude;
            break;
        }
    }
    // Multiples of the step, computed each from its index so that no error builds up.
    const double first = std::ceil(lo / step - 1e-9), last = std::floor(hi / step + 1e-9);
    std::vector<double> ticks;
    for (double k = first; k <= last; ++k)
        ticks.push_back(k == 0 ? 0.0 : k * step);
    return ticks;
}

std::string tick_label(double value, double step) {
    // The step must be positive. The added 1e-9 keeps a logarithm just under a whole number from
    // giving one decimal too many; a step of 0.2 has exponent -1 and so one decimal.
    const int exponent = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    char text[64];
    std::to_chars_result end{};
    // Very large or fine scales switch to six significant digits, with an exponent where shorter.
    // This also bounds the fixed form to eight integer digits and five decimals, well within the
    // buffer.
    if (std::abs(exponent) >= 6 || std::fabs(value) >= 1e7)
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    else
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                            std::max(0, -exponent));
    return std::string(text, end.ptr);
}

std::string legend_text(int degree) {
    if (degree == outside_domain)
        return "Outside the domain of f";
    if (degree == 0)
        return "The indeterminate domain";
    return "The domain of " + std::to_string(degree) + "-injectivity degree";
}

tcolor degree_color(int degree) {
    switch (degree) {
    case 1:
        return clRed;
    case 2:
        return clFuchsia;
    case 3:
        return clBlack;
    case 4:
        return clGreen;
    case outside_domain:
        return clLightGrey;
    // Undecided boxes, degree 0, come here, as would a number without a colour of its own.
    default:
        return clYellow;
    }
}

box box_of(const world_rect &area) {
    box b(2, true);
    b[1] = interval(area.x_lo, area.x_hi);
    b[2] = interval(area.y_lo, area.y_hi);
    return b;
}

figure_box drawn_box(const box &b, int degree) {
    return {{b[1].lower(), b[1].upper(), b[2].lower(), b[2].upper()}, degree};
}

figure_setup figure_setup_of(const run_inputs &inputs, const run_texts &texts) {
    figure_setup s;
    s.f1 = texts.f1;
    s.f2 = texts.f2;
    // Only the area is used; the degree passed is dropped.
    s.domain = drawn_box(inputs.domain, 0).area;
    s.epsilon = inputs.options.epsilon;
    s.rounding = inputs.formulas.rounding;
    return s;
}

world_rect default_image_plane() {
    return {image_plane_ends[0], image_plane_ends[1], image_plane_ends[2], image_plane_ends[3]};
}

std::vector<figure_box> image_boxes(const std::vector<figure_box> &domain_boxes,
                                    const map_formulas &f) {
    // Compiled once for all boxes, and declared before the evaluator built on it so that it is
    // destroyed after it.
    const compiled_table table(f.table(), f.rounding);
    const table_evaluator evaluator(table);
    std::vector<figure_box> images;
    images.reserve(domain_boxes.size());
    for (const figure_box &d : domain_boxes) {
        const box image = evaluator.image(box_of(d.area));
        // Skipped boxes leave no gap, so positions here need not match those in domain_boxes; the
        // order and the degree carry over.
        if (drawable(image))
            images.push_back(
                {{image[1].lower(), image[1].upper(), image[2].lower(), image[2].upper()},
                 d.degree});
    }
    return images;
}

world_rect hull_of(std::span<const figure_box> boxes) {
    if (boxes.empty())
        return {};
    // Starts from a real box, since starting from zeros would pull the origin into the hull: a box
    // over [2, 3] would give [0, 3].
    world_rect hull = boxes.front().area;
    for (const figure_box &b : boxes) {
        hull.x_lo = std::min(hull.x_lo, b.area.x_lo);
        hull.x_hi = std::max(hull.x_hi, b.area.x_hi);
        hull.y_lo = std::min(hull.y_lo, b.area.y_lo);
        hull.y_hi = std::max(hull.y_hi, b.area.y_hi);
    }
    return hull;
}

world_rect fitted_plane(const std::vector<figure_box> &boxes) {
    return boxes.empty() ? default_image_plane() : shown(hull_of(boxes));
}

void draw_figure_boxes(canvas &c, const world_rect &plane, const std::vector<figure_box> &boxes) {
    const repere frame = frame_over(c, plane.x_lo, plane.x_hi, plane.y_lo, plane.y_hi);
    const frame_scale scale = scale_of(frame);
    for (const figure_box &d : boxes) {
        const tcolor color = degree_color(d.degree);
        // Outline and fill share one colour, so the edges of a box do not stand out from its
        // inside.
        draw_box(frame, scale, box_of(d.area), color, color, bsSolid);
    }
}

figure domain_figure(std::vector<figure_box> boxes, const figure_setup &setup) {
    return figure_of(std::move(boxes), setup.domain, setup, "Domain paving");
}

// The plane sets only the axes; the caption still reports the domain of the setup.
figure image_figure(std::vector<figure_box> boxes, const world_rect &plane,
                    const figure_setup &setup) {
    return figure_of(std::move(boxes), plane, setup, "Image of the paving");
}

} // namespace vantrelo
