/*
 * Checks the infix text printed for a node tree, from parsed formulas and from nodes built by
 * hand. Both operands of a binary node get parentheses, and constants get six decimals, so 1e-7
 * prints as 0.000000.
 */
#include "expr/expression.h"

#include <gtest/gtest.h>

namespace vantrelo {

namespace {

struct infix_case {
    const char *formula;
    std::string text;
};

// The names z and X print as nothing, whereas x, y, v1 and v2 print.
const infix_case infix_cases[] = {
    {"x+y", "(x)+(y)"},
    {"x^2", "(x)^(2.000000)"},
    {"-x", "(-(x))"},
    {"cos(x)", "cos( x)"},
    {"sin(x*y)", "sin((x)*(y))"},
    {"0,5", "0.500000"},
    {"1e-7", "0.000000"},
    {"z+1", "()+(1.000000)"},
    {"v1*v2-X", "((v1)*(v2))-()"},
    {"x-y*(x*cos(x)+sin(x))", "(x)-((y)*(((x)*(cos( x)))+(sin(x))))"},
    {"x/y", "(x)/(y)"},
    {"sinh(x)+cosh(y)", "(sinh(x))+(cosh(y))"},
    {"exp(x)*ln(y)", "(exp(x))*(log(y))"},
    {"sqrt(x)", "sqrt(x)"},
    {"tan(x)-atan(y)", "(tan(x))-(atan(y))"},
    {"sqr(x)", "sqr(x)"},
    {"1e22", "10000000000000000000000.000000"},
};

TEST(Infix, Texts) {
    for (const infix_case &row : infix_cases) {
        SCOPED_TRACE(row.formula);
        const expression e(row.formula);
        // Operands are stored before their operator, so the last node is the root.
        EXPECT_EQ(infix_text(e.nodes, static_cast<int>(e.nodes.size()) - 1), row.text);
    }
}

TEST(Infix, NegativeConstantAndUnknownKind) {
    // The unknown node has the constant as its left child, yet nothing is printed for either.
    const node_sequence nodes = {Node{'r', {}, 0, -1, -1, -3.0}, Node{'?', {}, 1, 0, -1, 0.0}};
    EXPECT_EQ(infix_text(nodes, 0), "-3.000000");
    EXPECT_EQ(infix_text(nodes, 1), "");
}

TEST(Infix, EmptyTreePrintsNothing) {
    expression e;
    e.text = "stale";
    e.refresh_text();
    EXPECT_EQ(e.text, "");
}

} // namespace

} // namespace vantrelo
