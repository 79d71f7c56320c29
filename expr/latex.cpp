/*
 * Writes a formula as a LaTeX document: its text, its tree as nested \pstree commands, and a table
 * with one row per node. latex_document first checks the depth, then sends everything through one
 * string stream, calling write_pstree_node at the root and write_row along the sequence. Typed
 * text and variable names pass through write_escaped, while the labels from node_kinds are LaTeX
 * already and go out as they are.
 */
#include "expr/latex.h"

#include "expr/tree_depth.h"

#include <cstring>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace vantrelo {

namespace {

const char *const preamble =
    " \\documentclass[a4paper,11pt]{article} \\usepackage[french]{babel} "
    "\\usepackage[T1]{fontenc} \\usepackage[latin1]{inputenc} \\usepackage{theorem} "
    "\\usepackage{amsfonts} \\usepackage[pdftex]{graphicx} \\usepackage{pst-all} "
    "\\begin{document} \\psset{levelsep=20pt,nodesep=2pt,linecolor=green}";

// The text-mode escape of a character that LaTeX treats specially; null for any other byte.
const char *text_escape(char c) {
    switch (c) {
    case '\\':
        return "\\textbackslash{}";
    case '{':
        return "\\{";
    case '}':
        return "\\}";
    case '$':
        return "\\$";
    case '&':
        return "\\&";
    case '#':
        return "\\#";
    case '%':
        return "\\%";
    case '_':
        return "\\_";
    case '^':
        // An accent command takes what follows as its argument; the empty group keeps it from
        // landing on the next typed character.
        return "\\^{}";
    case '~':
        return "\\~{}";
    default:
        return nullptr;
    }
}

// Typed text goes into the document as text: a formula's "^" or "%" must not end the typesetting.
void write_escaped(std::ostream &out, std::string_view text) {
    for (const char c : text) {
        if (const char *escape = text_escape(c))
            out << escape;
        else
            out << c;
    }
}

// The name up to its NUL, never past the array.
std::string_view name_of(const Node &n) { return {n.name, strnlen(n.name, sizeof n.name)}; }

// Leaves the brace of the child list open; write_pstree_node closes it after the children.
void write_opening(std::ostream &out, const Node &n) {
    out << " \\pstree{\\Tr{";
    const node_op op = op_of(n.kind);
    if (op == node_op::variable) {
        out << ' ';
        write_escaped(out, name_of(n));
    } else if (op == node_op::constant) {
        out << ' ' << n.value;
    } else if (op != node_op::unknown) {
        out << kind_row(op).latex;
    } else {
        out << ' ' << n.kind << ' ';
    }
    out << "}} { \n";
}

// Fills the table's six columns, leaving blank those that do not apply. The root of x+y gives 2,
// +, 0, 1 and two empty cells.
void write_row(std::ostream &out, const Node &n, int position) {
    out << position << '&' << n.kind << '&' << n.left << '&' << n.right << '&';
    if (op_of(n.kind) == node_op::variable)
        write_escaped(out, name_of(n));
    out << '&';
    if (op_of(n.kind) == node_op::constant)
        out << n.value;
    out << "\\\\ \\hline\n";
}

} // namespace

// Leaves carry -1 for both children and one-child kinds for the right one, so the recursion ends
// there without asking for the arity.
void write_pstree_node(std::ostream &out, const node_sequence &nodes, int position) {
    if (position == -1)
        return;
    const walk_level level;
    const Node &n = nodes[position];
    write_opening(out, n);
    write_pstree_node(out, nodes, n.left);
    write_pstree_node(out, nodes, n.right);
    out << "}\n";
}

std::string latex_document(const expression &e) {
    if (tree_depth(e.nodes) > max_tree_depth)
        throw tree_too_deep();
    std::ostringstream out;
    // A new stream takes the global locale, which could write a decimal comma or group the digits
    // of positions.
    out.imbue(std::locale::classic());
    out << preamble << '\n';
    write_escaped(out, e.text);
    out << '\n';
    // For an empty sequence the position is -1, so no tree is drawn and the table has no rows.
    write_pstree_node(out, e.nodes, static_cast<int>(e.nodes.size()) - 1);
    out << " \\begin{tabular}{|l|l|l|l|l|l|}\n";
    out << " \\hline\n";
    for (std::size_t i = 0; i < e.nodes.size(); ++i)
        write_row(out, e.nodes[i], static_cast<int>(i));
    out << " \\end{tabular} \\end{document}\n";
    return std::move(out).str();
}

} // namespace vantrelo
