#include "expr/latex.h"

#include "expr/tree_depth.h"

#include <cstring>
#include <fstream>
#include <locale>
#include <string_view>

namespace vantrelo {

namespace {

std::ofstream latex_stream;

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
        return "\\^{}";
    case '~':
        return "\\~{}";
    default:
        return nullptr;
    }
}

// Typed text goes into the document as text: a formula's "^" or "%" must not end the typesetting.
void write_escaped(std::string_view text) {
    for (const char c : text) {
        if (const char *escape = text_escape(c))
            latex_stream << escape;
        else
            latex_stream << c;
    }
}

// The name up to its NUL, never past the array.
std::string_view name_of(const Node &n) { return {n.name, strnlen(n.name, sizeof n.name)}; }

void write_opening(const Node &n) {
    latex_stream << " \\pstree{\\Tr{";
    const node_op op = op_of(n.kind);
    if (op == node_op::variable) {
        latex_stream << ' ';
        write_escaped(name_of(n));
    } else if (op == node_op::constant) {
        latex_stream << ' ' << n.value;
    } else if (op != node_op::unknown) {
        latex_stream << kind_row(op).latex;
    } else {
        latex_stream << ' ' << n.kind << ' ';
    }
    latex_stream << "}} { \n";
}

void write_row(const Node &n, int position) {
    latex_stream << position << '&' << n.kind << '&' << n.left << '&' << n.right << '&';
    if (op_of(n.kind) == node_op::variable)
        write_escaped(name_of(n));
    latex_stream << '&';
    if (op_of(n.kind) == node_op::constant)
        latex_stream << n.value;
    latex_stream << "\\\\ \\hline\n";
}

} // namespace

void write_pstree_node(const node_sequence &nodes, int position) {
    if (position == -1)
        return;
    const walk_level level;
    const Node &n = nodes[position];
    write_opening(n);
    write_pstree_node(nodes, n.left);
    write_pstree_node(nodes, n.right);
    latex_stream << "}\n";
}

bool write_latex(const expression &e, const char *file_name) {
    // Refused before the file is touched, so that no half-written document is left behind.
    if (tree_depth(e.nodes) > max_tree_depth)
        throw tree_too_deep();
    latex_stream.clear();
    latex_stream.open(file_name, std::ios::out | std::ios::trunc);
    latex_stream.imbue(std::locale::classic());
    latex_stream << preamble << '\n';
    write_escaped(e.text);
    latex_stream << '\n';
    write_pstree_node(e.nodes, static_cast<int>(e.nodes.size()) - 1);
    latex_stream << " \\begin{tabular}{|l|l|l|l|l|l|}\n";
    latex_stream << " \\hline\n";
    for (std::size_t i = 0; i < e.nodes.size(); ++i)
        write_row(e.nodes[i], static_cast<int>(i));
    latex_stream << " \\end{tabular} \\end{document}\n";
    latex_stream.close();
    // A failed open, write or close each leave the stream failed.
    return !latex_stream.fail();
}

} // namespace vantrelo
