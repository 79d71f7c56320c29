#include "expr/expression.h"
#include "expr/tree_depth.h"

#include <charconv>
#include <cstring>

namespace vantrelo {

namespace {

// "%f" without the process locale: six digits after a '.' decimal point.
void append_fixed(std::string &out, double value) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out.append(buffer, result.ptr);
}

// Only the names the printer knows are written; any other prints as nothing.
void append_variable(std::string &out, const char *name) {
    for (const char *known : {"x", "y", "v1", "v2"}) {
        if (std::strcmp(name, known) == 0) {
            out += known;
            return;
        }
    }
}

// The text goes into one string, appended to in order, rather than joined from temporaries.
void append_infix(std::string &out, const node_sequence &nodes, int position) {
    if (position < 0)
        return;
    const walk_level level;
    const Node &n = nodes[position];
    const node_op op = op_of(n.kind);
    if (op == node_op::unknown)
        return;
    if (op == node_op::constant) {
        append_fixed(out, n.value);
        return;
    }
    if (op == node_op::variable) {
        append_variable(out, n.name);
        return;
    }
    const node_kind &row = kind_row(op);
    out += row.before;
    append_infix(out, nodes, n.left);
    if (row.children == 2) {
        out += row.between;
        append_infix(out, nodes, n.right);
    }
    out += row.after;
}

} // namespace

std::string infix_text(const node_sequence &nodes, int position) {
    std::string out;
    append_infix(out, nodes, position);
    return out;
}

} // namespace vantrelo
