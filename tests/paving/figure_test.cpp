/*
 * Checks the geometry and the wording of a paving's figure without drawing it: axis ticks and
 * labels, the places of plot, legend and caption, the clipping of boxes, their images under a map,
 * and the caption of a run. The layout tests build a small figure with figure_over, pass it to
 * lay_out and compare parts of the result with each other more than with fixed pixel positions.
 * Pixel y grows downward, so the low end of the world's y lies on the bottom edge of the plot.
 */
#include "paving/figure.h"

#include "expr/expression.h"
#include "paving/pave_options.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace vantrelo {

namespace {

struct ticks_case {
    double lo, hi;
    int max_count;
    std::vector<double> ticks;
};

TEST(Figure, TicksFallOnMultiplesOfOneTwoOrFiveTimesAPowerOfTen) {
    // max_count limits the range divided by the step, not the number of ticks: [-4, 4] with 8 has
    // eight steps of 1 and nine ticks. For [0.13, 0.91] with 3 the step must be at least 0.78 / 3
    // = 0.26, so 0.2 is too fine and 0.5 leaves a single tick. A range of zero length gives its
    // one value.
    const ticks_case cases[] = {
        {0, 1, 5, {0, 0.2, 0.4, 0.6, 0.8, 1}},
        {-4, 4, 8, {-4, -3, -2, -1, 0, 1, 2, 3, 4}},
        {-6, 6, 4, {-5, 0, 5}},
        {0, 0.2, 4, {0, 0.05, 0.1, 0.15, 0.2}},
        {0.13, 0.91, 3, {0.5}},
        {-0.3, 0.7, 2, {0, 0.5}},
        {1e6, 3e6, 4, {1e6, 1.5e6, 2e6, 2.5e6, 3e6}},
        {2, 2, 5, {2}},
    };
    for (const ticks_case &c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << "] " << c.max_count);
        const std::vector<double> ticks = nice_ticks(c.lo, c.hi, c.max_count);
        // A wrong count must end the test here, because the loop indexes both arrays with the same
        // k.
        ASSERT_EQ(ticks.size(), c.ticks.size());
        for (std::size_t k = 0; k < ticks.size(); ++k)
            EXPECT_DOUBLE_EQ(ticks[k], c.ticks[k]);
    }
}

struct label_case {
    double value, step;
    const char *label;
};

TEST(Figure, TickLabelsHaveTheDecimalsOfTheStepInTheClassicLocale) {
    // The step sets the decimals, so 0.2 at a step of 0.02 keeps its trailing zero. Very large and
    // very small values turn to exponent form: 2e6 and 0.00015 are still written out, 1e7 and 1e-7
    // are not.
    const label_case cases[] = {
        {0.2, 0.02, "0.20"},   {-4, 1, "-4"},          {0, 0.5, "0.0"},
        {2e6, 5e5, "2000000"}, {1e7, 1e6, "1e+07"},    {0.00015, 5e-5, "0.00015"},
        {1e-7, 1e-7, "1e-07"}, {-0.35, 0.05, "-0.35"}, {12.5, 0.5, "12.5"},
    };
    // A user locale with a decimal comma changes nothing.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    for (const label_case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(tick_label(c.value, c.step), c.label);
    }
    // The locale belongs to the whole process, and check_axis reads labels back with strtod, which
    // expects the decimal mark of the current locale. EXPECT_EQ above lets the loop reach this
    // line even after a mismatch.
    std::setlocale(LC_ALL, "C");
}

// The two boxes, of degrees 1 and 0, give the legend something to list, and the caption has a
// known count of two lines. The layout test relies on both.
figure figure_over(world_rect world, int width, int height, bool equal_aspect) {
    figure f;
    f.world = world;
    f.width = width;
    f.height = height;
    f.equal_aspect = equal_aspect;
    f.caption = {"first line", "second line"};
    f.boxes = {{world, 1}, {world, 0}};
    return f;
}

// Shared edges count as inside. The slack, in pixels, absorbs the rounding of left + width and top
// + height.
bool inside(const pixel_rect &inner, const pixel_rect &outer) {
    constexpr double slack = 1e-9;
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack &&
           inner.left + inner.width <= outer.left + outer.width + slack &&
           inner.top + inner.height <= outer.top + outer.height + slack;
}

// The ticks of one axis: inside the range and the plot, evenly spaced at a nice step, each where
// the world maps its value, each label reading back as its value.
void check_axis(const std::vector<axis_tick> &ticks, double lo, double hi, double plot_lo,
                double plot_hi) {
    ASSERT_FALSE(ticks.empty());
    // A single tick has no spacing to measure; the step stays 0, and the checks that use it are
    // skipped.
    const double step = ticks.size() > 1 ? ticks[1].value - ticks[0].value : 0;
    if (ticks.size() > 1) {
        // Divides out the power of ten: a step of 0.05 has a logarithm near -1.3, whose floor is
        // -2, and 0.05 / 0.01 = 5. The added 1e-9 keeps a power of ten whose logarithm comes out a
        // hair too low from giving 10 instead of 1.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 ||
                    std::fabs(mantissa - 5) < 1e-9)
            << step;
    }
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        const axis_tick &t = ticks[k];
        EXPECT_TRUE(lo - 1e-9 * (hi - lo) <= t.value && t.value <= hi + 1e-9 * (hi - lo));
        EXPECT_TRUE(plot_lo - 1e-6 <= t.at && t.at <= plot_hi + 1e-6) << t.at;
        if (k > 0) {
            EXPECT_NEAR(t.value - ticks[k - 1].value, step, 1e-9 * step);
        }
        EXPECT_NEAR(std::strtod(t.label.c_str(), nullptr), t.value, 1e-6 * std::fabs(hi - lo));
    }
}

struct layout_case {
    world_rect world;
    int width, height;
};

TEST(Figure, LayoutKeepsTicksLegendAndCaptionInsideTheFigure) {
    const layout_case cases[] = {
        {{-4, 4, 0, 0.2}, 800, 600},    {{-6, 6, -4, 4}, 800, 600},
        {{-1, 1, -0.1, 0.1}, 320, 240}, {{1e6, 3e6, -1e-6, 1e-6}, 1200, 400},
        {{0.5, 0.5, 2, 3}, 640, 480},
    };
    for (const layout_case &c : cases) {
        for (bool equal_aspect : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " aspect "
                                            << equal_aspect << " x from " << c.world.x_lo);
            const figure f = figure_over(c.world, c.width, c.height, equal_aspect);
            const figure_layout layout = lay_out(f);
            const pixel_rect &p = layout.plot;
            // The ranges are those of the layout, not of c.world: the last case has x from 0.5 to
            // 0.5, and the layout must widen it to have a scale.
            const world_rect &w = layout.world;
            EXPECT_TRUE(inside(p, {0, 0, double(c.width), double(c.height)}));
            EXPECT_LT(w.x_lo, w.x_hi);
            EXPECT_LT(w.y_lo, w.y_hi);
            EXPECT_DOUBLE_EQ(pixel_x(layout, w.x_lo), p.left);
            EXPECT_DOUBLE_EQ(pixel_y(layout, w.y_lo), p.top + p.height);
            check_axis(layout.x_ticks, w.x_lo, w.x_hi, p.left, p.left + p.width);
            check_axis(layout.y_ticks, w.y_lo, w.y_hi, p.top, p.top + p.height);
            for (std::size_t k = 0; k < layout.x_ticks.size(); ++k)
                EXPECT_DOUBLE_EQ(layout.x_ticks[k].at, pixel_x(layout, layout.x_ticks[k].value));
            ASSERT_EQ(layout.caption.size(), 2u);
            // From top to bottom come the plot, the legend and the caption, and the last caption
            // line must fit with its full height. front and back need a legend that is not empty.
            EXPECT_GT(layout.legend.front().swatch.top, p.top + p.height);
            EXPECT_GT(layout.caption.front().top, layout.legend.back().swatch.top);
            EXPECT_LE(layout.caption.back().top + figure_line_height, c.height);
        }
    }
}

TEST(Figure, EqualAspectShrinksOneAxisOfThePlotAroundItsCentre) {
    const world_rect worlds[] = {{-4, 4, 0, 0.2}, {-1, 1, -10, 10}, {-6, 6, -4, 4}};
    for (const world_rect &w : worlds) {
        SCOPED_TRACE(w.y_hi);
        const figure_layout free = lay_out(figure_over(w, 800, 600, false));
        const figure_layout equal = lay_out(figure_over(w, 800, 600, true));
        const pixel_rect &p = equal.plot;
        // Both sides are pixels per world unit, which must agree for x and y. The tolerance is
        // relative to the plot's width.
        EXPECT_NEAR(p.width / (w.x_hi - w.x_lo), p.height / (w.y_hi - w.y_lo), 1e-9 * p.width);
        EXPECT_TRUE(inside(p, free.plot));
        // One axis keeps the whole length it had.
        EXPECT_TRUE(p.width == free.plot.width || p.height == free.plot.height);
        EXPECT_NEAR(p.left + p.width / 2, free.plot.left + free.plot.width / 2, 1e-9);
        EXPECT_NEAR(p.top + p.height / 2, free.plot.top + free.plot.height / 2, 1e-9);
    }
    const figure_layout unequal = lay_out(figure_over({-4, 4, 0, 0.2}, 800, 600, false));
    // 8 and 0.2 are the width and height of the world. It is 40 times as wide as it is high, so
    // filling the plot stretches a unit of y to more than ten times a unit of x.
    EXPECT_GT(unequal.plot.height / 0.2, 10 * unequal.plot.width / 8);
}

TEST(Figure, LegendListsTheColoursDrawnInTheWindowsOrder) {
    figure f = figure_over({0, 1, 0, 1}, 800, 600, false);
    const world_rect a{0, 1, 0, 1};
    // Degree 2 comes twice but gets one entry, and outside_domain comes second but is listed last.
    // The entries follow a fixed order, not that of the boxes: positive degrees rising, then 0,
    // then outside_domain.
    f.boxes = {{a, 2}, {a, outside_domain}, {a, 0}, {a, 2}, {a, 4}};
    const figure_layout layout = lay_out(f);
    const std::vector<std::pair<tcolor, std::string>> expected = {
        {clFuchsia, "The domain of 2-injectivity degree"},
        {clGreen, "The domain of 4-injectivity degree"},
        {clYellow, "The indeterminate domain"},
        {clLightGrey, "Outside the domain of f"}};
    ASSERT_EQ(layout.legend.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(layout.legend[k].color, expected[k].first);
        EXPECT_EQ(layout.legend[k].text, expected[k].second);
    }
    // Two columns: the third entry starts the second row.
    EXPECT_EQ(layout.legend[0].swatch.top, layout.legend[1].swatch.top);
    EXPECT_LT(layout.legend[0].swatch.left, layout.legend[1].swatch.left);
    EXPECT_EQ(layout.legend[2].swatch.left, layout.legend[0].swatch.left);
    EXPECT_GT(layout.legend[2].swatch.top, layout.legend[0].swatch.top);

    // Without boxes the legend is empty, so a caller must check before taking its first or last
    // entry.
    f.boxes.clear();
    EXPECT_TRUE(lay_out(f).legend.empty());
}

TEST(Figure, TooSmallAFigureIsRefused) {
    // Each figure is too small in one direction only, 60 pixels wide or 100 high, so that width
    // and height are tested apart.
    EXPECT_THROW(lay_out(figure_over({0, 1, 0, 1}, 60, 600, false)), std::invalid_argument);
    EXPECT_THROW(lay_out(figure_over({0, 1, 0, 1}, 800, 100, false)), std::invalid_argument);
}

TEST(Figure, BoxesAreClippedToThePlot) {
    const figure_layout layout = lay_out(figure_over({0, 10, 0, 10}, 800, 600, false));
    const pixel_rect &p = layout.plot;
    EXPECT_FALSE(pixel_area(layout, {11, 12, 0, 1}));
    EXPECT_FALSE(pixel_area(layout, {0, 1, -3, -2}));
    // The box passes the right and bottom edges: x is cut from [5, 20] to [5, 10] and y from [-5,
    // 5] to [0, 5]. The top edge in pixels comes from the upper y bound, 5.
    const std::optional<pixel_rect> half = pixel_area(layout, {5, 20, -5, 5});
    ASSERT_TRUE(half);
    EXPECT_DOUBLE_EQ(half->left, pixel_x(layout, 5));
    EXPECT_NEAR(half->left + half->width, p.left + p.width, 1e-9);
    EXPECT_NEAR(half->top, pixel_y(layout, 5), 1e-9);
    EXPECT_NEAR(half->top + half->height, p.top + p.height, 1e-9);
    // A box that is one point inside the plot gives a rectangle of zero width, not an empty
    // result. Code that draws it has to give it a visible size itself.
    const std::optional<pixel_rect> point = pixel_area(layout, {2, 2, 3, 3});
    ASSERT_TRUE(point);
    EXPECT_EQ(point->width, 0);
}

// image_boxes takes no rounding argument, so the mode travels inside the map.
map_formulas map_of(const char *f1, const char *f2, rounding_mode rounding) {
    map_formulas f = differentiated_map(expression(f1), expression(f2));
    f.rounding = rounding;
    return f;
}

TEST(Figure, ImagesOfBoxesLeaveOutUnboundedEnclosures) {
    // The four degrees differ, so a degree in the result tells which box it came from after others
    // were left out.
    const std::vector<figure_box> boxes = {
        {{1, 2, 3, 4}, 1}, {{-1, 1, 0, 1}, 2}, {{-2, -1, -1, 0}, 0}, {{4, 4, 0, 0}, 3}};
    const std::vector<figure_box> identity =
        image_boxes(boxes, map_of("x", "y", rounding_mode::nearest));
    ASSERT_EQ(identity.size(), boxes.size());
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        EXPECT_EQ(identity[k].area, boxes[k].area);
        EXPECT_EQ(identity[k].degree, boxes[k].degree);
    }
    // 1/x over a box that holds 0 is [-1e60, 1e60]: no finite picture of it.
    const std::vector<figure_box> reciprocal =
        image_boxes(boxes, map_of("1/x", "y", rounding_mode::nearest));
    // Only the second box holds x = 0 and is dropped. The rest keep their order, so the third, of
    // degree 0, moves to index 1; the first goes from [1, 2] to [0.5, 1].
    ASSERT_EQ(reciprocal.size(), 3u);
    EXPECT_EQ(reciprocal[0].area, (world_rect{0.5, 1, 3, 4}));
    EXPECT_EQ(reciprocal[1].degree, 0);
    // Rigorous rounding: the logarithm of negative numbers only is empty.
    const std::vector<figure_box> logarithm =
        image_boxes(boxes, map_of("ln(x)", "y", rounding_mode::rigorous));
    // The boxes with x in [1, 2] and x = 4 remain. [-2, -1] has an empty logarithm, and over [-1,
    // 1] it has no finite lower bound.
    ASSERT_EQ(logarithm.size(), 2u);
    // Outward rounding may push the bounds past 0 and ln 2, so the test asks that they enclose
    // these values, not equal them.
    EXPECT_LE(logarithm[0].area.x_lo, 0);
    EXPECT_GE(logarithm[0].area.x_hi, std::log(2.0));
}

TEST(Figure, FittedPlaneIsTheHullOrTheDefaultPlane) {
    EXPECT_EQ(fitted_plane({}), default_image_plane());
    EXPECT_EQ(default_image_plane(), (world_rect{-6, 6, -4, 4}));
    // The hull takes in boxes of any degree, 0 included, and adds no margin: x runs from -1 to 2
    // and y from 3 to 6.
    EXPECT_EQ(fitted_plane({{{1, 2, 3, 4}, 1}, {{-1, 0, 5, 6}, 0}}), (world_rect{-1, 2, 3, 6}));
    // A plane of zero width is widened, so that it has a scale.
    const world_rect point = fitted_plane({{{3, 3, -2, 1}, 1}});
    EXPECT_LT(point.x_lo, 3);
    EXPECT_GT(point.x_hi, 3);
    // Only the axis without length is widened; y keeps its lower bound exactly.
    EXPECT_EQ(point.y_lo, -2);
}

TEST(Figure, CaptionTellsTheRun) {
    figure_setup setup;
    setup.f1 = "x^2-y";
    setup.f2 = "x+y";
    setup.domain = {-1, 1, -0.5, 0.25};
    setup.epsilon = 0.004;
    setup.width = 640;
    setup.height = 480;
    setup.equal_aspect = true;
    // domain_figure takes its world from setup.domain, not from the hull of the boxes: the one box
    // here covers only part of the domain.
    const figure domain = domain_figure({{{0, 1, 0, 0.25}, 1}}, setup);
    EXPECT_EQ(domain.world, setup.domain);
    EXPECT_EQ(domain.width, 640);
    EXPECT_EQ(domain.height, 480);
    EXPECT_TRUE(domain.equal_aspect);
    EXPECT_EQ(domain.boxes.size(), 1u);
    ASSERT_EQ(domain.caption.size(), 3u);
    EXPECT_EQ(domain.caption[0], "Domain paving");
    EXPECT_EQ(domain.caption[1], "F1 = x^2-y,   F2 = x+y");
    EXPECT_EQ(domain.caption[2], "Domain [x] = [-1, 1], [y] = [-0.5, 0.25];   epsilon = 0.004;   "
                                 "rounding to nearest");
    setup.rounding = rounding_mode::rigorous;
    // The image's plane is passed separately, since setup holds only the domain. The caption is
    // made even when there are no boxes.
    const figure image = image_figure({}, {0, 2, 0, 3}, setup);
    EXPECT_EQ(image.world, (world_rect{0, 2, 0, 3}));
    EXPECT_EQ(image.caption[0], "Image of the paving");
    EXPECT_NE(image.caption[2].find("rounding rigorous (outward)"), std::string::npos);
}

} // namespace

} // namespace vantrelo
