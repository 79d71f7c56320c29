/*
 * Measures formula trees and checks that the recursive walks over them stop at a fixed depth.
 * Depth counts the nodes on the longest path from root to leaf, so it is 0 for no tree and 1 for a
 * single operand. The tests tie two limits together: a formula accepted up to max_formula_depth
 * can grow to nearly three times that depth when differentiated, and the result must still pass
 * the walks, which refuse anything beyond max_tree_depth. chain builds the deep cases, with one
 * level per operand.
 */
#include "deep_formulas.h"
#include "expr/expression.h"
#include "expr/latex.h"
#include "expr/tree_depth.h"
#include "random_formulas.h"
#include "sized_stack.h"

#include <gtest/gtest.h>

namespace vantrelo {

namespace {

struct depth_row {
    std::string formula;
    int depth;
};

// Parentheses add no level, since they make no node: 196 pairs around y still give 1. In "x+y*z"
// the path runs through the sum and the product to a leaf, giving 3.
TEST(TreeDepth, OfParsedFormulas) {
    const depth_row rows[] = {
        {"", 0},
        {"x", 1},
        {"x+y", 2},
        {"x+y*z", 3},
        {"-x^2", 3},
        {"sin(cos(x))", 3},
        {"a^b^c", 3},
        {"x+", 1},
        {std::string(196, '(') + "y" + std::string(196, ')'), 1},
        {chain("-", 2000), 2000},
    };
    for (const depth_row &row : rows) {
        SCOPED_TRACE(row.formula.substr(0, 40));
        const expression e(row.formula);
        EXPECT_EQ(tree_depth(e.nodes), row.depth);
    }
}

TEST(TreeDepth, KindsWithoutARuleAreLeaves) {
    node_sequence nodes(2);
    nodes[0].kind = 'V';
    nodes[1].kind = '?';
    // The link to node 0 would make the depth 2 if it were followed; for a kind without a rule it
    // is ignored.
    nodes[1].left = 0;
    nodes[1].index = 1;
    EXPECT_EQ(tree_depth(nodes), 1);
    EXPECT_EQ(tree_depth(nodes, 0), 1);
    EXPECT_EQ(tree_depth(nodes, -1), 0);
}

// Each derivative rule adds at most three levels, and simplification only ever removes some: what
// lets a run accept formulas a third as deep as the walks.
TEST(TreeDepth, DerivativesStayLessThanThreeTimesAsDeep) {
    std::vector<std::string> formulas = {"x/y",
                                         "x^2",
                                         "x^y",
                                         chain("/", 50),
                                         chain("^", 50),
                                         chain("*", 50),
                                         "tan(tan(tan(x)))",
                                         "sqrt(cos(sqr(atan(ln(exp(x))))))"};
    formula_maker maker(7);
    for (int i = 0; i < 300; ++i)
        formulas.push_back(maker.next(6));
    for (const std::string &formula : formulas) {
        SCOPED_TRACE(formula);
        const expression f(formula);
        for (const char var : {'x', 'y'}) {
            expression d = f.derivative(var);
            const int derived = tree_depth(d.nodes);
            // For x/y the depth is 2 and the derivative (1*y-x*0)/sqr(y) has depth 4, below the
            // bound of 6.
            EXPECT_LT(derived, 3 * tree_depth(f.nodes));
            for (int pass = 0; pass < 3; ++pass) {
                d.simplify();
                EXPECT_LE(tree_depth(d.nodes), derived);
            }
        }
    }
}

TEST(DeepTrees, WalksRefuseTreesDeeperThanTheLimit) {
    const expression deepest(chain("+", max_tree_depth));
    // A chain of n operands has 2n-1 nodes with the root last, so the root's index is 2n-2.
    EXPECT_NO_THROW(infix_text(deepest.nodes, max_tree_depth * 2 - 2));

    const expression too_deep(chain("+", max_tree_depth + 1));
    const int root = static_cast<int>(too_deep.nodes.size()) - 1;
    EXPECT_THROW(infix_text(too_deep.nodes, root), tree_too_deep);
    EXPECT_THROW(too_deep.derivative('x'), tree_too_deep);
    // derivative_nodes outlives the refused derivative call, so it is emptied before copy_subtree
    // is called on its own.
    derivative_nodes.clear();
    EXPECT_THROW(copy_subtree(too_deep.nodes, root), tree_too_deep);
    EXPECT_THROW(latex_document(too_deep), tree_too_deep);

    // Every level taken by the refused walks has been given back.
    EXPECT_EQ(infix_text(deepest.nodes, max_tree_depth * 2 - 2).size(),
              infix_text(too_deep.nodes, root - 2).size());
    EXPECT_NO_THROW(latex_document(deepest));
}

TEST(DeepTrees, RefusalNamesTheLimit) {
    EXPECT_EQ(std::string(tree_too_deep().what()), "formula tree deeper than 1500 levels");
}

// The deepest derivative a run accepts comes from a quotient chain: three levels for each one.
TEST(DeepTrees, DeepestAcceptedFormulaIsDerivedAndWrittenOnAWorkerStack) {
    for (const char *op : {"/", "*"}) {
        SCOPED_TRACE(op);
        const expression f(chain(op, max_formula_depth));
        // Parsing happens outside; differentiating, simplifying and writing run with
        // worker_stack_bytes of stack, so the depth limit is tested against the room those walks
        // really get.
        run_on_stack(worker_stack_bytes, [&] {
            for (const char var : {'x', 'y'}) {
                expression d = f.derivative(var);
                for (int pass = 0; pass < 3; ++pass)
                    d.simplify();
                EXPECT_NO_THROW(latex_document(d));
            }
        });
    }
    // Each quotient puts a division, a difference and a product above the derivative of its left
    // operand. One operand gives depth 1, so n operands give 3(n-1)+1 = 3n-2.
    EXPECT_EQ(tree_depth(expression(chain("/", max_formula_depth)).derivative('x').nodes),
              3 * max_formula_depth - 2);
}

} // namespace

} // namespace vantrelo
