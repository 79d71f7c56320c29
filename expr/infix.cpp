#include "expr/expression.h"
#include "expr/tree_depth.h"

#include <charconv>
#include <cstring>

namespace vantrelo {

namespace {

// "%f" without the process locale: six digits after a '.' decimal point.
std::string fixed_text(double value) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

std::string variable_text(const char *name) {
    for (const char *known : {"x", "y", "v1", "v2"}) {
        if (std::strcmp(name, known) == 0)
            return known;
    }
    return "";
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

} // namespace

std::string infix_text(const node_sequence &nodes, int position) {
    if (position < 0)
        return "";
    const walk_level level;
    const Node &n = nodes[position];
    switch (n.kind) {
    case '+':
    case '-':
    case '*':
    case '/':
        return "(" + infix_text(nodes, n.left) + ")" + n.kind + "(" + infix_text(nodes, n.right) +
               ")";
    case 'P':
        return "(" + infix_text(nodes, n.left) + ")^(" + infix_text(nodes, n.right) + ")";
    case 'N':
        return "(-(" + infix_text(nodes, n.left) + "))";
    case 'r':
        return fixed_text(n.value);
    case 'V':
        return variable_text(n.name);
    default:
        break;
    }
    const char *opening = function_opening(n.kind);
    if (opening == nullptr)
        return "";
    return opening + infix_text(nodes, n.left) + ")";
}

} // namespace vantrelo
