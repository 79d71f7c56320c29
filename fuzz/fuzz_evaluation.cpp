// Interval and point evaluation of a parsed formula and of its simplified derivatives over a box
// and at a point taken from the fuzzer's bytes, any doubles included; the compiled formulas of the
// fast engine must give what the recursive evaluator gives, bit for bit.
#include "fuzz_support.h"

#include "expr/expression.h"
#include "expr/tree_depth.h"
#include "interval/eval.h"
#include "paving/compiled_formula.h"

#include <array>
#include <cstring>
#include <vector>

using namespace vantrelo;

namespace {

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_interval(const interval &a, const interval &b) {
    return a.empty == b.empty && a.non_degenerate == b.non_degenerate &&
           same_bits(a.lower(), b.lower()) && same_bits(a.upper(), b.upper());
}

// The three formulas fill the six places of a formula table, each one twice.
void evaluate(const std::array<expression, 3> &f, const box &b, double px, double py) {
    const std::vector<expression> table = {f[0], f[1], f[2], f[0], f[1], f[2]};
    const compiled_table compiled(table, rounding_mode::nearest);
    const table_evaluator evaluator(compiled);
    const box image = evaluator.image(b);
    const box jacobian = evaluator.jacobian(b);
    const interval *results[] = {&image[1],    &image[2],    &jacobian[1],
                                 &jacobian[2], &jacobian[3], &jacobian[4]};
    for (int k = 0; k < 6; ++k) {
        if (!same_interval(*results[k], eval_interval(table[k], b[1], b[2])))
            fail("a compiled formula differs from the recursive evaluation");
        eval_point(table[k], px, py);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    byte_reader bytes(data, size);
    const double x1 = bytes.raw_double(), x2 = bytes.raw_double();
    const double y1 = bytes.raw_double(), y2 = bytes.raw_double();
    const double px = bytes.raw_double(), py = bytes.raw_double();
    box b(2, true);
    b[1] = interval(x1, x2);
    b[2] = interval(y1, y2);
    const expression f(bytes.rest());
    try {
        std::array<expression, 3> formulas = {f, f.derivative('x'), f.derivative('y')};
        for (int pass = 0; pass < 3; ++pass) {
            formulas[1].simplify();
            formulas[2].simplify();
        }
        evaluate(formulas, b, px, py);
    } catch (const tree_too_deep &) {
        if (tree_depth(f.nodes) <= max_formula_depth)
            fail("a walk refused a formula that a run accepts");
    }
    return 0;
}
