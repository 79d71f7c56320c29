// The finder answers as a search of every box would: the last drawn box that holds the point.
#include "example_runs.h"
#include "paving/box_finder.h"

#include <gtest/gtest.h>

#include <random>

namespace vantrelo {

namespace {

std::optional<std::size_t> last_holding(const std::vector<figure_box> &boxes, double x, double y) {
    for (std::size_t i = boxes.size(); i-- > 0;) {
        const world_rect &r = boxes[i].area;
        if (r.x_lo <= x && x <= r.x_hi && r.y_lo <= y && y <= r.y_hi)
            return i;
    }
    return std::nullopt;
}

void expect_as_linear_search(const box_finder &finder, const std::vector<figure_box> &boxes,
                             double x, double y) {
    ASSERT_EQ(finder.find(x, y), last_holding(boxes, x, y)) << "at (" << x << ", " << y << ")";
}

// Random points over the hull and a margin around it, then every corner and edge midpoint of
// boxes picked at random: points on shared edges, where the last drawn box must win.
TEST(BoxFinder, AnswersAsALinearSearchOverARealRun) {
    for (const char *name : {"start", "m", "ribbon"}) {
        SCOPED_TRACE(name);
        const std::vector<figure_box> boxes = pave_example(name, 0.01).boxes;
        ASSERT_GT(boxes.size(), 1000u);
        const box_finder finder(boxes);
        const world_rect hull = hull_of(boxes);
        const double margin = 0.05 * (hull.x_hi - hull.x_lo);
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> x(hull.x_lo - margin, hull.x_hi + margin);
        std::uniform_real_distribution<double> y(hull.y_lo - margin, hull.y_hi + margin);
        for (int k = 0; k < 20000; ++k)
            expect_as_linear_search(finder, boxes, x(rng), y(rng));
        std::uniform_int_distribution<std::size_t> pick(0, boxes.size() - 1);
        for (int k = 0; k < 2000; ++k) {
            const world_rect &r = boxes[pick(rng)].area;
            const double mid_x = 0.5 * (r.x_lo + r.x_hi), mid_y = 0.5 * (r.y_lo + r.y_hi);
            for (const double px : {r.x_lo, mid_x, r.x_hi}) {
                for (const double py : {r.y_lo, mid_y, r.y_hi})
                    expect_as_linear_search(finder, boxes, px, py);
            }
        }
        // The index stays small beside the boxes: a few bytes each.
        EXPECT_LE(finder.index_bytes(), 16 * boxes.size());
    }
}

TEST(BoxFinder, HandMadeBoxes) {
    const std::vector<figure_box> boxes = {
        {{0, 1, 0, 1}, 1},
        {{1, 2, 0, 1}, 2},
        {{0, 2, 1, 2}, 0},
        {{3, 4, 0, 2}, 3}, // a gap between x = 2 and x = 3
    };
    const box_finder finder(boxes);
    const struct {
        double x, y;
        std::optional<std::size_t> found;
    } cases[] = {
        {0.5, 0.5, 0},
        {1, 0.5, 1},
        {1, 1, 2},
        {0, 0, 0},
        {2, 0, 1},
        {4, 2, 3},
        {2.5, 1, std::nullopt},
        {-0.1, 0.5, std::nullopt},
        {4.1, 1, std::nullopt},
        {1, -1e-300, std::nullopt},
        {1, std::nan(""), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(finder.find(c.x, c.y), c.found) << "at (" << c.x << ", " << c.y << ")";
}

TEST(BoxFinder, DegenerateSets) {
    EXPECT_EQ(box_finder({}).find(0, 0), std::nullopt);
    const std::vector<figure_box> point = {{{1, 1, 2, 2}, 1}};
    EXPECT_EQ(box_finder(point).find(1, 2), 0u);
    EXPECT_EQ(box_finder(point).find(1, 2.5), std::nullopt);
    const std::vector<figure_box> segment = {{{0, 1, 5, 5}, 1}, {{1, 3, 5, 5}, 2}};
    EXPECT_EQ(box_finder(segment).find(0.5, 5), 0u);
    EXPECT_EQ(box_finder(segment).find(1, 5), 1u);
}

} // namespace

} // namespace vantrelo
