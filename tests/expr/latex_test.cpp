/*
 * Checks the LaTeX document written for an expression: the preamble, the formula's text, a pstree
 * drawing and a table of the nodes. The drawing follows child links down from the last node, while
 * the table goes through the sequence by position, so a node can be in the table and not in the
 * drawing. Some tests compare the whole file, others search it for the fragment that matters.
 * Trees the parser would not produce are made by editing the nodes of a parsed expression.
 */
#include "expr/latex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace vantrelo {

namespace {

// Compared byte for byte, including the leading space and the final newline.
const std::string preamble_line =
    " \\documentclass[a4paper,11pt]{article} \\usepackage[french]{babel} "
    "\\usepackage[T1]{fontenc} \\usepackage[latin1]{inputenc} \\usepackage{theorem} "
    "\\usepackage{amsfonts} \\usepackage[pdftex]{graphicx} \\usepackage{pst-all} "
    "\\begin{document} \\psset{levelsep=20pt,nodesep=2pt,linecolor=green}\n";

// A table row holds position, kind, left child, right child, name and value; -1 stands for no
// child, and a field that does not apply stays empty.
TEST(Latex, WholeFileOfASum) {
    EXPECT_EQ(latex_document(expression("x+y")), preamble_line +
                                                     "x+y\n"
                                                     " \\pstree{\\Tr{ + }} { \n"
                                                     " \\pstree{\\Tr{ x}} { \n"
                                                     "}\n"
                                                     " \\pstree{\\Tr{ y}} { \n"
                                                     "}\n"
                                                     "}\n"
                                                     " \\begin{tabular}{|l|l|l|l|l|l|}\n"
                                                     " \\hline\n"
                                                     "0&V&-1&-1&x&\\\\ \\hline\n"
                                                     "1&V&-1&-1&y&\\\\ \\hline\n"
                                                     "2&+&0&1&&\\\\ \\hline\n"
                                                     " \\end{tabular} \\end{document}\n");
}

TEST(Latex, EmptyTreeHasNoDrawingAndNoRows) {
    const expression empty("");
    // The line for the text is still written, as a bare newline, and the table keeps its frame.
    EXPECT_EQ(latex_document(empty), preamble_line + "\n"
                                                     " \\begin{tabular}{|l|l|l|l|l|l|}\n"
                                                     " \\hline\n"
                                                     " \\end{tabular} \\end{document}\n");
}

TEST(Latex, FixedLabelsConstantsAndOneChildNodes) {
    // The nodes are 0 for 0.5, 1 for cos, 2 for the constant 2, 3 for ln, 4 for sqr and 5 for the
    // sum, which gives the row numbers searched for below.
    const std::string content = latex_document(expression("cos(0,5)+sqr(ln(2))"));
    EXPECT_NE(content.find(" \\pstree{\\Tr{ $\\cos$ }} { \n \\pstree{\\Tr{ 0.5}} { \n}\n}\n"),
              std::string::npos);
    EXPECT_NE(content.find(" \\pstree{\\Tr{ $(.)^2$   }} { \n \\pstree{\\Tr{ $\\ln$  }} { \n"),
              std::string::npos);
    EXPECT_NE(content.find("1&C&0&-1&&\\\\ \\hline\n"), std::string::npos);
    EXPECT_NE(content.find("2&r&-1&-1&&2\\\\ \\hline\n"), std::string::npos);
}

struct label_case {
    const char *formula;
    std::string label; // of the root's \Tr
};

// The blanks inside a label are part of the output and differ between kinds, so they must match
// exactly.
const label_case label_cases[] = {
    {"x+y", " + "},
    {"x-y", " - "},
    {"x*y", " * "},
    {"x/y", " / "},
    {"x^y", " $(.)^{(.)}$ "},
    {"-x", " $(-)$   "},
    {"sin(x)", " $\\sin$ "},
    {"cos(x)", " $\\cos$ "},
    {"sinh(x)", " $\\sinh$ "},
    {"cosh(x)", " $\\cosh$ "},
    {"tan(x)", " $\\tan$ "},
    {"atan(x)", " $\\arctan$ "},
    {"exp(x)", " $\\exp$ "},
    {"ln(x)", " $\\ln$  "},
    {"sqrt(x)", " $\\sqrt{(.})$ "},
    {"sqr(x)", " $(.)^2$   "},
};

TEST(Latex, LabelOfEachKindWithChildren) {
    for (const label_case &row : label_cases) {
        SCOPED_TRACE(row.formula);
        const expression e(row.formula);
        // The match runs on into the first child, so it also shows that x is drawn directly below
        // the root.
        EXPECT_NE(
            latex_document(e).find(" \\pstree{\\Tr{" + row.label + "}} { \n \\pstree{\\Tr{ x}}"),
            std::string::npos);
    }
}

// A kind that the table does not know is drawn as its character, and its children all the same.
TEST(Latex, UnknownKindIsDrawnAsItsCharacter) {
    expression e("x");
    Node unknown;
    unknown.kind = '?';
    unknown.index = 1;
    unknown.left = 0;
    // Appended last, the unknown node becomes the root, with x at position 0 as its only child.
    e.nodes.push_back(unknown);
    const std::string content = latex_document(e);
    EXPECT_NE(content.find(" \\pstree{\\Tr{ ? }} { \n \\pstree{\\Tr{ x}} { \n}\n}\n"),
              std::string::npos);
    EXPECT_NE(content.find("1&?&0&-1&&\\\\ \\hline\n"), std::string::npos);
}

TEST(LatexTree, SubtreeGoesToTheStreamGiven) {
    const expression e("sin(x)*2,5");
    std::ostringstream out;
    // -1 is the index of an absent child, and nothing is written for it.
    write_pstree_node(out, e.nodes, -1);
    EXPECT_EQ(out.str(), "");
    write_pstree_node(out, e.nodes, 1);
    EXPECT_EQ(out.str(), " \\pstree{\\Tr{ $\\sin$ }} { \n \\pstree{\\Tr{ x}} { \n}\n}\n");
    // Empties the stream, so that the next comparison sees only the constant's subtree.
    out.str("");
    write_pstree_node(out, e.nodes, 2);
    EXPECT_EQ(out.str(), " \\pstree{\\Tr{ 2.5}} { \n}\n");
}

TEST(Latex, DeadNodesAreListedButNotDrawn) {
    expression d = expression("x+y").derivative('x');
    // The derivative is 0 r 1; 1 r 0; 2 + (0, 1). With both links on node 0, only node 1 holds the
    // value 0, so a drawn label of 0 could come from nowhere else.
    d.nodes[2].right = 0; // node 1 no longer hangs from the root
    const std::string content = latex_document(d);
    EXPECT_NE(content.find("1&r&-1&-1&&0\\\\ \\hline\n"), std::string::npos);
    EXPECT_EQ(content.find("\\Tr{ 0}"), std::string::npos);
}

struct escape_case {
    std::string typed;
    std::string written;
};

// Each special character between two letters, then bytes that stay as they are.
const escape_case escape_cases[] = {
    {"a\\b", "a\\textbackslash{}b"},
    {"a{b", "a\\{b"},
    {"a}b", "a\\}b"},
    {"a$b", "a\\$b"},
    {"a&b", "a\\&b"},
    {"a#b", "a\\#b"},
    {"a%b", "a\\%b"},
    {"a_b", "a\\_b"},
    {"a^b", "a\\^{}b"},
    {"a~b", "a\\~{}b"},
    {"^^", "\\^{}\\^{}"},
    {"x<y!\"\xe9", "x<y!\"\xe9"},
};

// One variable node whose text and name are both the typed string: the whole file is known.
TEST(Latex, SpecialCharactersOfTextAndNamesAreEscaped) {
    for (const escape_case &c : escape_cases) {
        SCOPED_TRACE(c.typed);
        // Parsing x supplies a single valid node; the text and name are then overwritten directly,
        // because the parser does not accept characters such as "_" in a formula.
        expression e("x");
        e.text = c.typed;
        char *name = e.nodes[0].name;
        // Zeroed first because copy adds no terminator; copying at most one byte less than the
        // array keeps the last byte zero.
        std::fill_n(name, sizeof e.nodes[0].name, '\0');
        c.typed.copy(name, sizeof e.nodes[0].name - 1);
        // The escaped form is expected three times: in the text line, the drawing's label and the
        // table's name column.
        EXPECT_EQ(latex_document(e), preamble_line + c.written + "\n \\pstree{\\Tr{ " + c.written +
                                         "}} { \n}\n \\begin{tabular}{|l|l|l|l|l|l|}\n \\hline\n"
                                         "0&V&-1&-1&" +
                                         c.written +
                                         "&\\\\ \\hline\n \\end{tabular} \\end{document}\n");
    }
}

} // namespace

} // namespace vantrelo
