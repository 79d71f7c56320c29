/*
 * Pins down what one simplify pass does to a derivative's node sequence and to its text. Nodes are
 * edited in place: a simplified node is bypassed by redirecting its parents or turned into a zero
 * constant, and the sequence keeps its length. Because a pass goes from the last node to the
 * first, parents come before their operands and a result may need another pass to travel upwards.
 * Fixed tables cover known formulas, and sweeping_pass serves as a plain reference that simplify
 * must match node for node.
 */
#include "deep_formulas.h"
#include "expr/expression.h"
#include "node_text.h"
#include "random_formulas.h"

#include <gtest/gtest.h>

namespace vantrelo {

namespace {

// The formula is differentiated by var before the first pass, so the texts describe the derivative
// and not the formula.
struct simplify_case {
    const char *formula;
    char var;
    const char *texts[3]; // the text after each of three passes
};

// In the first row a zero climbs one level per pass: (2*0)*y becomes 0*y, then 0. A sum or
// difference at the root stays, as in 1+0 for x+y, because dropping it means redirecting a parent
// and the root has none.
const simplify_case simplify_cases[] = {
    {"x^2*y",
     'y',
     {"(((2.000000)*(0.000000))*(y))+((x)^(2.000000))", "((0.000000)*(y))+((x)^(2.000000))",
      "(0.000000)+((x)^(2.000000))"}},
    {"1/x",
     'x',
     {"((0.000000)-(1.000000))/(sqr(x))", "((0.000000)-(1.000000))/(sqr(x))",
      "((0.000000)-(1.000000))/(sqr(x))"}},
    {"1/x", 'y', {"((0.000000)-(0.000000))/(sqr(x))", "(0.000000)/(sqr(x))", "0.000000"}},
    {"x+y", 'x', {"(1.000000)+(0.000000)", "(1.000000)+(0.000000)", "(1.000000)+(0.000000)"}},
    {"x*sin(x)+y",
     'x',
     {"((sin(x))+((x)*(cos( x))))+(0.000000)", "((sin(x))+((x)*(cos( x))))+(0.000000)",
      "((sin(x))+((x)*(cos( x))))+(0.000000)"}},
    {"x-y", 'x', {"(1.000000)-(0.000000)", "(1.000000)-(0.000000)", "(1.000000)-(0.000000)"}},
    {"0-x", 'y', {"(0.000000)-(0.000000)", "(0.000000)-(0.000000)", "(0.000000)-(0.000000)"}},
};

TEST(Simplify, ThreePasses) {
    for (const simplify_case &row : simplify_cases) {
        SCOPED_TRACE(std::string(row.formula) + " d" + row.var);
        expression d = expression(row.formula).derivative(row.var);
        const std::size_t size = d.nodes.size();
        for (const char *expected : row.texts) {
            d.simplify();
            EXPECT_EQ(d.text, expected);
            EXPECT_EQ(d.nodes.size(), size) << "dead nodes stay in place";
        }
    }
}

// Node 5, the product 1*1, is still there, but node 6 now points past it to node 4. Node 2 was a
// product with zero and became a constant in its own place, so node 6 needed no new link for it.
TEST(Simplify, NodesOfTheQuotientRule) {
    expression d = expression("1/x").derivative('x');
    for (int pass = 0; pass < 3; ++pass)
        d.simplify();
    EXPECT_EQ(node_text(d.nodes),
              "0 r 0; 1 V x; 2 r 0; 3 r 1; 4 r 1; 5 * (3, 4); 6 - (2, 4); 7 2 (1); 8 / (6, 7)");
}

// Node 2 is 0+0, so both sum rules apply. The left-zero rule runs first and moves node 4 to
// operand 1; the right-zero rule then finds no parent left to move.
TEST(Simplify, ZeroPlusZeroLeavesParentsOnTheRightOperand) {
    expression d = expression("(x+y)*z").derivative('z');
    d.simplify();
    EXPECT_EQ(node_text(d.nodes), "0 r 0; 1 r 0; 2 + (0, 1); 3 V z; 4 * (1, 3); 5 V x; 6 V y; "
                                  "7 + (5, 6); 8 r 1; 9 * (7, 8); 10 + (4, 7)");
}

TEST(Simplify, NegativeZeroCountsAsZero) {
    // x * (-0 + x), built by hand since the parser makes no negative constants.
    expression e;
    // Each operand stands before the node that uses it and each index equals its position. Links
    // of -1 mean no operand.
    e.nodes = {Node{'r', {}, 0, -1, -1, -0.0}, Node{'V', {'x'}, 1, -1, -1, 0.0},
               Node{'+', {}, 2, 0, 1, 0.0}, Node{'*', {}, 3, 1, 2, 0.0}};
    e.simplify();
    EXPECT_EQ(node_text(e.nodes), "0 r -0; 1 V x; 2 + (0, 1); 3 * (1, 1)");
}

// The pass as first written: every redirect sweeps the whole sequence for references.
struct sweeping_pass {
    node_sequence &nodes;

    // The test on p comes first because leaves carry -1 as links, which must not index the
    // sequence. The comparison is exact, and -0.0 equals 0.
    bool is(int p, double value) const {
        return p >= 0 && nodes[p].kind == 'r' && nodes[p].value == value;
    }

    void redirect(int i, int target) {
        for (int j = 0; j < static_cast<int>(nodes.size()); ++j) {
            if (j != i && nodes[j].left == i)
                nodes[j].left = target;
            if (j != i && nodes[j].right == i)
                nodes[j].right = target;
        }
    }

    // The node keeps its index and loses its operands, so parents need no change and the old
    // operands merely become unreachable from here.
    void zero(int i) { nodes[i] = Node{'r', {}, i, -1, -1, 0.0}; }

    // The kind and operands are read once, before any edit, so later rules still judge the
    // original node. For 0*1 the node is zeroed, and then the right-one rule also redirects its
    // parents to the operand 0.
    void visit(int i) {
        const char k = nodes[i].kind;
        const int a = nodes[i].left, b = nodes[i].right;
        if (k == '+' && is(a, 0))
            redirect(i, b);
        if (k == '+' && is(b, 0))
            redirect(i, a);
        if (k == '*' && (is(a, 0) || is(b, 0)))
            zero(i);
        if (k == '*' && is(a, 1))
            redirect(i, b);
        if (k == '*' && is(b, 1))
            redirect(i, a);
        if (k == '-' && is(b, 0))
            redirect(i, a);
        if (k == '/' && is(a, 0))
            zero(i);
    }

    // Running backwards fixes which simplifications one pass can reach; a forward run would let
    // results climb several levels at once and give other trees.
    void run() {
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i)
            visit(i);
    }
};

TEST(Simplify, RedirectsAsASweepOverTheWholeSequenceWould) {
    std::vector<std::string> formulas = {chain("*", 60), chain("/", 60), "x*y*0*1+0-0/x", "(x+y)*z",
                                         "1/x"};
    formula_maker maker(11);
    for (int i = 0; i < 400; ++i)
        formulas.push_back(maker.next(7));
    for (const std::string &formula : formulas) {
        SCOPED_TRACE(formula);
        for (const char var : {'x', 'y', 'z'}) {
            expression d = expression(formula).derivative(var);
            // The copy is taken before the first pass, so both versions start from the same nodes
            // and then evolve separately.
            node_sequence swept = d.nodes;
            for (int pass = 0; pass < 3; ++pass) {
                d.simplify();
                sweeping_pass{swept}.run();
                // Comparing after each pass catches a difference that later passes might even out,
                // and stopping here avoids follow-on failures.
                ASSERT_EQ(node_text(d.nodes), node_text(swept)) << "pass " << pass + 1;
            }
        }
    }
}

// With no nodes there is no root to visit, yet the text must still be rebuilt from the nodes and
// not left as it was.
TEST(Simplify, EmptyTreeOnlyRefreshesText) {
    expression e;
    e.text = "stale";
    e.simplify();
    EXPECT_TRUE(e.nodes.empty());
    EXPECT_EQ(e.text, "");
}

} // namespace

} // namespace vantrelo
