// Compiled formulas give, bit for bit and fault for fault, what the recursive evaluator gives.
#include "deep_formulas.h"
#include "expr/tree_depth.h"
#include "formulas.h"
#include "interval/fp_fault.h"
#include "paving/compiled_formula.h"
#include "paving/preimage.h"
#include "random_formulas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace vantrelo {

namespace {

bool same_bits(const box &a, const box &b) {
    if (a.dim != b.dim || a.empty != b.empty)
        return false;
    for (int i = 1; i <= a.dim; ++i) {
        const interval &p = a[i], &q = b[i];
        if (std::memcmp(&p.lo, &q.lo, sizeof p.lo) != 0 ||
            std::memcmp(&p.hi, &q.hi, sizeof p.hi) != 0 || p.non_degenerate != q.non_degenerate ||
            p.empty != q.empty || p.partial != q.partial) {
            return false;
        }
    }
    return true;
}

// A box of random width and place, sometimes a point in one component.
box random_box(std::mt19937 &rng) {
    std::uniform_real_distribution<double> corner(-4.0, 4.0), side(0.0, 3.0);
    const double x = corner(rng), y = corner(rng);
    return make_box(x, x + (rng() % 5 == 0 ? 0.0 : side(rng)), y, y + side(rng));
}

TEST(CompiledFormulas, AgreeWithTheRecursiveEvaluator) {
    formula_maker formulas(19);
    std::mt19937 rng(23);
    for (int round = 0; round < 200; ++round) {
        // The same sub-formula in both formulas and repeated inside one: shared slots.
        const std::string common = formulas.next(2);
        const map_formulas f =
            map_of(formulas.next(3) + "+" + common, "(" + common + ")*(" + common + ")");
        const compiled_table table(f.table(), f.rounding);
        const table_evaluator evaluator(table);
        for (int sample = 0; sample < 5; ++sample) {
            const box b = random_box(rng);
            SCOPED_TRACE(f.f1.text + " ; " + f.f2.text);
            fp_fault_scope recursive_scope;
            const box image = image_box(f, b), jac = jacobian_box(f, b);
            const int recursive_faults = raised_fp_faults();
            fp_fault_scope compiled_scope;
            const box compiled_image = evaluator.image(b), compiled_jac = evaluator.jacobian(b);
            EXPECT_EQ(raised_fp_faults(), recursive_faults);
            EXPECT_TRUE(same_bits(compiled_image, image));
            EXPECT_TRUE(same_bits(compiled_jac, jac));
        }
    }
}

// The halves of a box, in either order, and boxes that share no component or both: the second
// image, made again only where it reads a component that changed, is the one the recursive
// evaluator gives, with the same faults for the pair.
TEST(CompiledFormulas, PairsOfBoxesGiveEachItsOwnImage) {
    formula_maker formulas(31);
    std::mt19937 rng(37);
    for (int round = 0; round < 200; ++round) {
        const map_formulas f = map_of(formulas.next(3) + "+1/2", formulas.next(3));
        const compiled_table table(f.table(), f.rounding);
        const box b = random_box(rng);
        box lower, upper;
        bisect(b, lower, upper);
        const std::pair<box, box> pairs[] = {
            {lower, upper}, {upper, lower}, {b, random_box(rng)}, {b, b}};
        for (const auto &[first, second] : pairs) {
            SCOPED_TRACE(f.f1.text + " ; " + f.f2.text);
            fp_fault_scope recursive_scope;
            const box expected[] = {image_box(f, first), image_box(f, second)};
            const int recursive_faults = raised_fp_faults();
            fp_fault_scope compiled_scope;
            std::vector<interval> scratch(table.slots());
            box images[2];
            table.image_pair(first, second, scratch.data(), images[0], images[1]);
            EXPECT_EQ(raised_fp_faults(), recursive_faults);
            EXPECT_TRUE(same_bits(images[0], expected[0]));
            EXPECT_TRUE(same_bits(images[1], expected[1]));
        }
    }
}

// Boxes whose sides come again and again, as in a paving: a grid of halvings; points made from
// one value, whose unread upper bound is -999, among them one whose bounds are those of an
// interval beside it, and one with the bounds of an empty interval; and, with unbounded, sides
// that are not finite.
std::vector<box> boxes_met_again(bool unbounded) {
    std::vector<interval> sides;
    for (int k = 0; k < 48; ++k)
        sides.emplace_back(-4.0 + k / 6.0, -4.0 + (k + 1 + k % 3) / 6.0);
    sides.emplace_back(0.5);
    sides.emplace_back(-1000.0);
    sides.emplace_back(-1000.0, -999.0);
    // Empty and partial arguments where a root is taken: a root of the first is [0, 1], partial.
    sides.emplace_back(-1.0, 1.0);
    sides.emplace_back(0.0, 1.0);
    sides.emplace_back(0.0);
    if (unbounded) {
        sides.emplace_back(-HUGE_VAL, 1.0);
        sides.emplace_back(1e300, HUGE_VAL);
        sides.emplace_back(HUGE_VAL);
    }
    std::vector<box> boxes;
    for (const interval &x : sides) {
        for (const interval &y : sides) {
            box b(2, true);
            b[1] = x;
            b[2] = y;
            boxes.push_back(b);
        }
    }
    return boxes;
}

// Sines and cosines evaluated over each box twice, the second time in another order, so that
// results come from the tables and entries are replaced: every result is the recursive
// evaluator's, with its faults. The second map's faults are all a sine's or a cosine's, and its
// results over unbounded sides the C library's own, NaN included; the third rounds outward, where
// a root of a negative number makes empty and partial arguments.
TEST(CompiledFormulas, RememberedSinesAreTheOnesComputed) {
    struct remembering_case {
        const char *f1;
        const char *f2;
        bool unbounded;
        rounding_mode rounding;
    };
    const remembering_case cases[] = {
        {"x-y*(x*cos(x)+sin(x))+cos(y)", "x*sin(x)+sin(x*y)", false, rounding_mode::nearest},
        {"sin(x)", "cos(y)", true, rounding_mode::nearest},
        {"x-y*(x*cos(x)+sin(x))+cos(sqrt(y))", "x*sin(x)+sin(x*y)", true, rounding_mode::rigorous},
    };
    std::mt19937 rng(41);
    for (const remembering_case &c : cases) {
        SCOPED_TRACE(c.f1);
        map_formulas f = map_of(c.f1, c.f2);
        f.rounding = c.rounding;
        const compiled_table table(f.table(), f.rounding);
        const table_evaluator evaluator(table);
        std::vector<box> boxes = boxes_met_again(c.unbounded);
        for (int pass = 0; pass < 2; ++pass) {
            for (const box &b : boxes) {
                fp_fault_scope recursive_scope;
                const box image = image_box(f, b), jac = jacobian_box(f, b);
                const int recursive_faults = raised_fp_faults();
                fp_fault_scope compiled_scope;
                const box compiled_image = evaluator.image(b);
                const box compiled_jac = evaluator.jacobian(b);
                ASSERT_EQ(raised_fp_faults(), recursive_faults) << b[1].lo << " " << b[2].lo;
                ASSERT_TRUE(same_bits(compiled_image, image)) << b[1].lo << " " << b[2].lo;
                ASSERT_TRUE(same_bits(compiled_jac, jac)) << b[1].lo << " " << b[2].lo;
            }
            std::shuffle(boxes.begin(), boxes.end(), rng);
        }
    }
}

TEST(CompiledFormulas, EmptyFormulaAndDeepTrees) {
    map_formulas f;
    f.f2 = expression("y");
    const compiled_table table(f.table(), f.rounding);
    const box b = make_box(0, 1, 2, 3);
    EXPECT_TRUE(same_bits(table_evaluator(table).image(b), image_box(f, b)));
    f.f1 = expression(chain("+", max_tree_depth + 1));
    EXPECT_THROW(compiled_table(f.table(), f.rounding), tree_too_deep);
}

} // namespace

} // namespace vantrelo
