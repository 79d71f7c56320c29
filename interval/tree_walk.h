// The walk that both evaluators share: children before their parent, the left child first.
#pragma once

#include "expr/expression.h"
#include "expr/tree_depth.h"

namespace vantrelo {

namespace tree_walk {

enum class arity { leaf, one, two, unknown };

inline arity arity_of(char kind) {
    switch (kind) {
    case 'r':
    case 'V':
        return arity::leaf;
    case '+':
    case '-':
    case '*':
    case '/':
    case 'P':
        return arity::two;
    case 'N':
    case 'S':
    case 'C':
    case 'i':
    case 'h':
    case 'T':
    case 'A':
    case 'E':
    case 'L':
    case 'R':
    case '2':
        return arity::one;
    default:
        return arity::unknown;
    }
}

// Only the name "x" binds the first variable; reads at most two characters of the name.
inline bool names_x(const Node &n) { return n.name[0] == 'x' && n.name[1] == '\0'; }

// The arithmetic reads the same for every value type; 'P' is left to the rules.
template <typename Rules>
typename Rules::value combine(char kind, const typename Rules::value &l,
                              const typename Rules::value &r) {
    switch (kind) {
    case '+':
        return l + r;
    case '-':
        return l - r;
    case '*':
        return l * r;
    case '/':
        return l / r;
    }
    return Rules::raise(l, r);
}

// The value of a one- or two-child node from its operands; r is not read for one-child kinds.
template <typename Rules>
typename Rules::value apply(char kind, const typename Rules::value &l,
                            const typename Rules::value &r) {
    if (arity_of(kind) == arity::two)
        return combine<Rules>(kind, l, r);
    return kind == 'N' ? Rules::constant(0.0) - l : Rules::function(kind, l);
}

// Rules supplies the value type, constant, function (the one-child kinds but 'N'), raise (for 'P')
// and unknown. A node of unknown kind is not descended into, since its children cannot be trusted.
template <typename Rules>
typename Rules::value walk(const node_sequence &nodes, int position, const typename Rules::value &x,
                           const typename Rules::value &y) {
    using value = typename Rules::value;
    const walk_level level;
    const Node &n = nodes[static_cast<std::size_t>(position)];
    switch (arity_of(n.kind)) {
    case arity::leaf:
        if (n.kind == 'r') {
            return Rules::constant(n.value);
        }
        return names_x(n) ? x : y;
    case arity::one: {
        const value l = walk<Rules>(nodes, n.left, x, y);
        return apply<Rules>(n.kind, l, l);
    }
    case arity::two: {
        const value l = walk<Rules>(nodes, n.left, x, y);
        const value r = walk<Rules>(nodes, n.right, x, y);
        return apply<Rules>(n.kind, l, r);
    }
    case arity::unknown:
        break;
    }
    return Rules::unknown();
}

} // namespace tree_walk

} // namespace vantrelo
