// The walk that both evaluators share: children before their parent, the left child first.
#pragma once

#include "expr/expression.h"
#include "expr/tree_depth.h"

namespace vantrelo {

namespace tree_walk {

// Only the name "x" binds the first variable; reads at most two characters of the name.
inline bool names_x(const Node &n) { return n.name[0] == 'x' && n.name[1] == '\0'; }

// The value of a node from its operands; r is not read for one-child kinds. This is the one switch
// over the kinds for every evaluator and the compiled programs: Rules names each operation, and a
// kind added to node_kinds is a missing case here.
template <typename Rules>
typename Rules::value apply(node_op op, const typename Rules::value &l,
                            const typename Rules::value &r) {
    switch (op) {
    case node_op::add:
        return Rules::add(l, r);
    case node_op::subtract:
        return Rules::subtract(l, r);
    case node_op::multiply:
        return Rules::multiply(l, r);
    case node_op::divide:
        return Rules::divide(l, r);
    case node_op::power:
        return Rules::raise(l, r);
    case node_op::negate:
        return Rules::negate(l);
    case node_op::sin:
        return Rules::sin(l);
    case node_op::cos:
        return Rules::cos(l);
    case node_op::sinh:
        return Rules::sinh(l);
    case node_op::cosh:
        return Rules::cosh(l);
    case node_op::tan:
        return Rules::tan(l);
    case node_op::atan:
        return Rules::atan(l);
    case node_op::exp:
        return Rules::exp(l);
    case node_op::ln:
        return Rules::ln(l);
    case node_op::sqrt:
        return Rules::sqrt(l);
    case node_op::square:
        return Rules::square(l);
    case node_op::constant:
    case node_op::variable:
    case node_op::unknown:
        break;
    }
    return Rules::unknown();
}

// Rules supplies the value type, constant (of a node), the four operators, negate, raise (for
// power), one function per other one-child kind, and unknown. A node of unknown kind is not
// descended into, since its children cannot be trusted.
template <typename Rules>
typename Rules::value walk(const node_sequence &nodes, int position, const typename Rules::value &x,
                           const typename Rules::value &y) {
    using value = typename Rules::value;
    const walk_level level;
    const Node &n = nodes[static_cast<std::size_t>(position)];
    const node_op op = op_of(n.kind);
    if (op == node_op::unknown)
        return Rules::unknown();
    if (op == node_op::constant)
        return Rules::constant(n);
    if (op == node_op::variable)
        return names_x(n) ? x : y;
    const value l = walk<Rules>(nodes, n.left, x, y);
    if (kind_row(op).children == 1)
        return apply<Rules>(op, l, l);
    const value r = walk<Rules>(nodes, n.right, x, y);
    return apply<Rules>(op, l, r);
}

} // namespace tree_walk

} // namespace vantrelo
