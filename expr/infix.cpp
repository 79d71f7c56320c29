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

const char *function_opening(char kind) {
    switch (kind) {
    case 'C':
        return "cos( ";
    case 'S':
        return "sin(";
    case 'h':
        return "cosh(";
    case 'i':
        return "sinh(";
    case 'E':
        return "exp(";
    case 'L':
        return "log(";
    case 'R':
        return "sqrt(";
    case 'T':
        return "tan(";
    case 'A':
        return "atan(";
    case '2':
        return "sqr(";
    default:
        return nullptr;
    }
}

// The text goes into one string, appended to in order, rather than joined from temporaries.
void append_infix(std::string &out, const node_sequence &nodes, int position) {
    if (position < 0)
        return;
    const walk_level level;
    const Node &n = nodes[position];
    switch (n.kind) {
    case '+':
    case '-':
    case '*':
    case '/':
        out += '(';
        append_infix(out, nodes, n.left);
        out += ')';
        out += n.kind;
        out += '(';
        append_infix(out, nodes, n.right);
        out += ')';
        return;
    case 'P':
        out += '(';
        append_infix(out, nodes, n.left);
        out += ")^(";
        append_infix(out, nodes, n.right);
        out += ')';
        return;
    case 'N':
        out += "(-(";
        append_infix(out, nodes, n.left);
        out += "))";
        return;
    case 'r':
        append_fixed(out, n.value);
        return;
    case 'V':
        append_variable(out, n.name);
        return;
    default:
        break;
    }
    const char *opening = function_opening(n.kind);
    if (opening == nullptr)
        return;
    out += opening;
    append_infix(out, nodes, n.left);
    out += ')';
}

} // namespace

std::string infix_text(const node_sequence &nodes, int position) {
    std::string out;
    append_infix(out, nodes, position);
    return out;
}

} // namespace vantrelo
