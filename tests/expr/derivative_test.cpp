/*
 * Checks differentiation by turning each derivative's nodes into one string with node_text and
 * comparing it with the expected sequence. Because positions and child indices are part of that
 * string, a row pins the order in which nodes are appended as well as the result. Separate tests
 * cover the text, repeated calls, unknown kinds and the empty tree.
 */
#include "expr/expression.h"
#include "node_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vantrelo {

namespace {

struct derivative_case {
    const char *formula;
    char var;
    const char *nodes;
};

// Results are not simplified: x+y by x stays 1 + 0. For sin(x), node 0 is the derivative of the
// argument, node 1 a new copy of the argument, node 2 its cosine, and node 3 the product of 0 and
// 2.
const derivative_case derivative_cases[] = {
    {"x", 'x', "0 r 1"},
    {"x", 'y', "0 r 0"},
    {"xa", 'x', "0 r 1"},
    {"2", 'x', "0 r 0"},
    {"x+y", 'x', "0 r 1; 1 r 0; 2 + (0, 1)"},
    {"x-y", 'y', "0 r 0; 1 r 1; 2 - (0, 1)"},
    {"x^2*y", 'x',
     "0 r 1; 1 r 2; 2 - (1, 0); 3 V x; 4 P (3, 2); 5 r 1; 6 * (5, 4); 7 r 2; 8 * (7, 6); 9 V y; "
     "10 * (8, 9); 11 V x; 12 r 2; 13 P (11, 12); 14 r 0; 15 * (13, 14); 16 + (10, 15)"},
    {"1/x", 'x',
     "0 r 0; 1 V x; 2 * (0, 1); 3 r 1; 4 r 1; 5 * (3, 4); 6 - (2, 5); 7 2 (1); 8 / (6, 7)"},
    {"-x", 'x', "0 r 1; 1 N (0)"},
    {"sin(x)", 'x', "0 r 1; 1 V x; 2 C (1); 3 * (0, 2)"},
    {"cos(x)", 'x', "0 r 1; 1 V x; 2 S (1); 3 N (2); 4 * (0, 3)"},
    {"sinh(x)", 'x', "0 r 1; 1 V x; 2 h (1); 3 * (0, 2)"},
    {"cosh(x)", 'x', "0 r 1; 1 V x; 2 i (1); 3 * (0, 2)"},
    {"exp(x)", 'x', "0 r 1; 1 V x; 2 E (1); 3 * (0, 2)"},
    {"ln(x)", 'x', "0 r 1; 1 V x; 2 / (0, 1)"},
    {"sqrt(x)", 'x', "0 r 1; 1 V x; 2 R (1); 3 r 2; 4 * (3, 2); 5 / (0, 4)"},
    {"tan(x)", 'x', "0 r 1; 1 V x; 2 T (1); 3 2 (2); 4 r 1; 5 + (4, 3); 6 * (0, 5)"},
    {"atan(x)", 'x', "0 r 1; 1 V x; 2 2 (1); 3 r 1; 4 + (3, 2); 5 / (0, 4)"},
    {"sqr(x)", 'x', "0 r 1; 1 V x; 2 * (1, 0); 3 r 2; 4 * (3, 2)"},
    {"2^x", 'x',
     "0 r 1; 1 V x; 2 - (1, 0); 3 r 2; 4 P (3, 2); 5 r 0; 6 * (5, 4); 7 V x; 8 * (7, 6)"},
};

TEST(Derivative, NodeSequences) {
    for (const derivative_case &row : derivative_cases) {
        SCOPED_TRACE(std::string(row.formula) + " d" + row.var);
        const expression f(row.formula);
        EXPECT_EQ(node_text(f.derivative(row.var).nodes), row.nodes);
    }
}

TEST(Derivative, TextIsThePrintersRendering) {
    const expression f("x^2*y");
    // The derivative of x by y is 0, yet it stays as a factor, and the exponent stays written as 2
    // - 1.
    EXPECT_EQ(f.derivative('y').text,
              "(((2.000000)*((0.000000)*((x)^((2.000000)-(1.000000)))))*(y))+"
              "(((x)^(2.000000))*(1.000000))");
}

TEST(Derivative, ReceiverIsUnchangedAndCallsRepeat) {
    const expression f("x*sin(x)+y");
    // Copied before the first call, so that a change made to f by either call would show.
    const expression before = f;
    const expression first = f.derivative('x');
    const expression second = f.derivative('x');
    EXPECT_EQ(node_text(f.nodes), node_text(before.nodes));
    EXPECT_EQ(f.text, before.text);
    EXPECT_EQ(node_text(first.nodes), node_text(second.nodes));
    EXPECT_EQ(first.text, second.text);
}

// A kind the table does not know has no rule, at the root or below a function.
TEST(Derivative, UnknownKindIsRefused) {
    expression f("sin(sin(x))");
    // Node 0 is x, node 1 the inner sine and node 2 the root. The inner one is changed first,
    // while the root is still a known kind.
    f.nodes[1].kind = '?';
    EXPECT_THROW(f.derivative('x'), std::invalid_argument);
    f.nodes[2].kind = '?';
    EXPECT_THROW(f.derivative('x'), std::invalid_argument);
}

TEST(Derivative, EmptyTreeGivesAnEmptyExpression) {
    const expression empty("");
    const expression d = empty.derivative('x');
    EXPECT_TRUE(d.nodes.empty());
    EXPECT_EQ(d.text, "");
}

} // namespace

} // namespace vantrelo
