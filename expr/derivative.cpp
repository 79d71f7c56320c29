/*
 * Differentiates a formula tree symbolically, without simplifying. derivative() clears this
 * thread's derivative_nodes and starts derive_node at the root; each rule there appends the
 * derivatives and copies it needs, then the operators that join them, and returns the position of
 * its last node. Children are therefore appended before their parents, and the root of the result
 * ends up last, where derivative() and the printers look for it. The source sequence is only read.
 */
#include "expr/expression.h"
#include "expr/tree_depth.h"

#include <cstring>
#include <stdexcept>

namespace vantrelo {

namespace {

// The position is the size before the push. It stays valid as the work area grows, which a pointer
// or reference to the node would not.
int append(node_op op, int left = -1, int right = -1) {
    Node node;
    node.kind = kind_of(op);
    node.index = static_cast<int>(derivative_nodes.size());
    node.left = left;
    node.right = right;
    derivative_nodes.push_back(node);
    return node.index;
}

// The rules pass only 0, 1 and 2, which a double holds exactly, so the node's rounding rightly
// stays 0.
int append_constant(double value) {
    const int position = append(node_op::constant);
    derivative_nodes[position].value = value;
    return position;
}

// u' f(u) for the functions whose derivative is another function of the same argument.
int chain(const node_sequence &nodes, int u, char var, node_op outer) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int f = append(outer, c);
    return append(node_op::multiply, a, f);
}

// Builds u'v + uv'. Each factor is needed once as it is and once derived, hence a copy and a
// derivative of both.
int derive_product(const node_sequence &nodes, int u, int v, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, v);
    const int p = append(node_op::multiply, a, c);
    const int d = copy_subtree(nodes, u);
    const int b = derive_node(nodes, v, var);
    const int q = append(node_op::multiply, d, b);
    return append(node_op::add, p, q);
}

int derive_quotient(const node_sequence &nodes, int u, int v, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, v);
    const int p = append(node_op::multiply, a, c);
    const int d = copy_subtree(nodes, u);
    const int b = derive_node(nodes, v, var);
    const int q = append(node_op::multiply, d, b);
    // Builds (u'v - uv') / v^2. Since c has two parents from here on, the result is no strict
    // tree: a walk from the root meets that subtree twice, and a change made to it in place shows
    // in both uses.
    const int m = append(node_op::subtract, p, q);
    // The one copy of the denominator gets a second parent.
    const int s = append(node_op::square, c);
    return append(node_op::divide, m, s);
}

// Builds v * (u' * u^(v-1)). The subtraction stays a node of its own, so x^3 becomes
// 3*(1*x^(3-1)). The exponent is used in two places and copied for each.
int derive_power(const node_sequence &nodes, int u, int v, char var) {
    // The exponent is taken as a constant.
    const int o = append_constant(1);
    const int c = copy_subtree(nodes, v);
    const int m = append(node_op::subtract, c, o);
    const int d = copy_subtree(nodes, u);
    const int p = append(node_op::power, d, m);
    const int a = derive_node(nodes, u, var);
    const int t = append(node_op::multiply, a, p);
    const int e = copy_subtree(nodes, v);
    return append(node_op::multiply, e, t);
}

int derive_cosine(const node_sequence &nodes, int u, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int f = append(node_op::sin, c);
    const int g = append(node_op::negate, f);
    return append(node_op::multiply, a, g);
}

int derive_sqrt(const node_sequence &nodes, int u, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int r = append(node_op::sqrt, c);
    const int t = append_constant(2);
    const int m = append(node_op::multiply, t, r);
    return append(node_op::divide, a, m);
}

// Uses 1 + tan(u)^2 for the derivative of tan(u), which needs no division.
int derive_tangent(const node_sequence &nodes, int u, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int t = append(node_op::tan, c);
    const int s = append(node_op::square, t);
    const int o = append_constant(1);
    const int p = append(node_op::add, o, s);
    return append(node_op::multiply, a, p);
}

int derive_arctangent(const node_sequence &nodes, int u, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int s = append(node_op::square, c);
    const int o = append_constant(1);
    const int p = append(node_op::add, o, s);
    return append(node_op::divide, a, p);
}

// Builds 2 * (u * u'), so sqr(x) becomes 2*(x*1).
int derive_square(const node_sequence &nodes, int u, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int m = append(node_op::multiply, c, a);
    const int t = append_constant(2);
    return append(node_op::multiply, t, m);
}

int derive_sum(const node_sequence &nodes, node_op op, int u, int v, char var) {
    const int a = derive_node(nodes, u, var);
    const int b = derive_node(nodes, v, var);
    return append(op, a, b);
}

} // namespace

// Appends the derivative of the subtree at position to derivative_nodes and returns its root. The
// nodes argument must be another sequence than derivative_nodes, because appending may reallocate
// the storage that n refers to.
int derive_node(const node_sequence &nodes, int position, char var) {
    // Held until this call returns, so nested calls add up their levels, and a tree past
    // max_tree_depth throws instead of exhausting the stack.
    const walk_level level;
    const Node &n = nodes[position];
    const int u = n.left;
    const int v = n.right;
    switch (op_of(n.kind)) {
    case node_op::constant:
        return append_constant(0);
    case node_op::variable:
        // Only the first character of the name is compared with var.
        return append_constant(n.name[0] == var ? 1 : 0);
    case node_op::add:
        return derive_sum(nodes, node_op::add, u, v, var);
    case node_op::subtract:
        return derive_sum(nodes, node_op::subtract, u, v, var);
    case node_op::multiply:
        return derive_product(nodes, u, v, var);
    case node_op::divide:
        return derive_quotient(nodes, u, v, var);
    case node_op::power:
        return derive_power(nodes, u, v, var);
    case node_op::negate:
        return append(node_op::negate, derive_node(nodes, u, var));
    case node_op::sin:
        return chain(nodes, u, var, node_op::cos);
    case node_op::cos:
        return derive_cosine(nodes, u, var);
    case node_op::sinh:
        return chain(nodes, u, var, node_op::cosh);
    case node_op::cosh:
        return chain(nodes, u, var, node_op::sinh);
    case node_op::exp:
        return chain(nodes, u, var, node_op::exp);
    case node_op::ln: {
        const int a = derive_node(nodes, u, var);
        const int c = copy_subtree(nodes, u);
        return append(node_op::divide, a, c);
    }
    case node_op::sqrt:
        return derive_sqrt(nodes, u, var);
    case node_op::tan:
        return derive_tangent(nodes, u, var);
    case node_op::atan:
        return derive_arctangent(nodes, u, var);
    case node_op::square:
        return derive_square(nodes, u, var);
    case node_op::unknown:
        break;
    }
    // Nodes appended before the throw stay in the work area until the next derivative() clears it.
    throw std::invalid_argument("derivative: unknown node kind");
}

// Appends a copy of the subtree and returns its root. Child positions are taken from the recursive
// calls, since those of the source mean nothing in the new sequence.
int copy_subtree(const node_sequence &nodes, int position) {
    const walk_level level;
    const Node &n = nodes[position];
    Node copy;
    copy.kind = n.kind;
    const node_op op = op_of(n.kind);
    if (op == node_op::variable) {
        std::memcpy(copy.name, n.name, sizeof copy.name);
    } else if (op == node_op::constant) {
        copy.value = n.value;
        // Goes along with the value: without it a copied 0.1 would pass for an exact decimal.
        copy.rounding = n.rounding;
    } else if (is_unary_kind(n.kind)) {
        copy.left = copy_subtree(nodes, n.left);
    } else {
        copy.left = copy_subtree(nodes, n.left);
        copy.right = copy_subtree(nodes, n.right);
    }
    copy.index = static_cast<int>(derivative_nodes.size());
    derivative_nodes.push_back(copy);
    return copy.index;
}

expression expression::derivative(char var) const {
    expression result;
    derivative_nodes.clear();
    // The root is the last node of a post-order sequence. An empty one is skipped, and the result
    // then has no nodes and an empty text.
    if (!nodes.empty())
        derive_node(nodes, static_cast<int>(nodes.size()) - 1, var);
    // Copied rather than moved, so the work area keeps its capacity for the next call.
    result.nodes = derivative_nodes;
    result.refresh_text();
    return result;
}

} // namespace vantrelo
