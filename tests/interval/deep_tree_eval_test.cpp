#include "deep_formulas.h"
#include "expr/tree_depth.h"
#include "interval/eval.h"
#include "sized_stack.h"

#include <gtest/gtest.h>

namespace vantrelo {

namespace {

TEST(DeepTreeEvaluation, TreesDeeperThanTheLimitAreRefused) {
    const expression too_deep(chain("+", max_tree_depth + 1));
    EXPECT_THROW(eval_interval(too_deep, interval(1, 2), interval(3, 4)), tree_too_deep);
    EXPECT_THROW(eval_point(too_deep, 1, 2), tree_too_deep);
    // The refused walks gave back their levels: the deepest allowed tree still evaluates.
    const expression deepest(chain("+", max_tree_depth));
    const interval sum = eval_interval(deepest, interval(1, 2), interval(3, 4));
    EXPECT_EQ(sum.lower(), max_tree_depth);
    EXPECT_EQ(sum.upper(), 2 * max_tree_depth);
    EXPECT_EQ(eval_point(deepest, 0.5, 2), 0.5 * max_tree_depth);
}

// The paving evaluates the derivatives on worker threads: the deepest a run accepts must fit.
TEST(DeepTreeEvaluation, DeepestAcceptedDerivativeEvaluatesOnAWorkerStack) {
    expression d = expression(chain("/", max_formula_depth)).derivative('x');
    for (int pass = 0; pass < 3; ++pass)
        d.simplify();
    ASSERT_GE(tree_depth(d.nodes), max_tree_depth - 3);
    interval enclosure;
    double value = 0;
    run_on_stack(worker_stack_bytes, [&] {
        enclosure = eval_interval(d, interval(1, 2), interval(3, 4));
        value = eval_point(d, 1.5, 3.5);
    });
    // x/x/.../x is x^-498, whose derivative is negative at 1.5 and enclosed over [1, 2].
    EXPECT_LT(value, 0);
    EXPECT_LE(enclosure.lower(), value);
    EXPECT_GE(enclosure.upper(), value);
}

} // namespace

} // namespace vantrelo
