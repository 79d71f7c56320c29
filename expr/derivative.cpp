#include "expr/expression.h"
#include "expr/tree_depth.h"

#include <cstring>
#include <stdexcept>

namespace vantrelo {

namespace {

int append(char kind, int left = -1, int right = -1) {
    Node node;
    node.kind = kind;
    node.index = static_cast<int>(derivative_nodes.size());
    node.left = left;
    node.right = right;
    derivative_nodes.push_back(node);
    return node.index;
}

int append_constant(double value) {
    const int position = append('r');
    derivative_nodes[position].value = value;
    return position;
}

// u' f(u) for the functions whose derivative is another function of the same argument.
int chain(const node_sequence &nodes, int u, char var, char outer) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int f = append(outer, c);
    return append('*', a, f);
}

int derive_product(const node_sequence &nodes, int u, int v, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, v);
    const int p = append('*', a, c);
    const int d = copy_subtree(nodes, u);
    const int b = derive_node(nodes, v, var);
    const int q = append('*', d, b);
    return append('+', p, q);
}

int derive_quotient(const node_sequence &nodes, int u, int v, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, v);
    const int p = append('*', a, c);
    const int d = copy_subtree(nodes, u);
    const int b = derive_node(nodes, v, var);
    const int q = append('*', d, b);
    const int m = append('-', p, q);
    const int s = append('2', c); // the one copy of the denominator gets a second parent
    return append('/', m, s);
}

int derive_power(const node_sequence &nodes, int u, int v, char var) {
    // The exponent is taken as a constant.
    const int o = append_constant(1);
    const int c = copy_subtree(nodes, v);
    const int m = append('-', c, o);
    const int d = copy_subtree(nodes, u);
    const int p = append('P', d, m);
    const int a = derive_node(nodes, u, var);
    const int t = append('*', a, p);
    const int e = copy_subtree(nodes, v);
    return append('*', e, t);
}

int derive_cosine(const node_sequence &nodes, int u, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int f = append('S', c);
    const int g = append('N', f);
    return append('*', a, g);
}

int derive_sqrt(const node_sequence &nodes, int u, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int r = append('R', c);
    const int t = append_constant(2);
    const int m = append('*', t, r);
    return append('/', a, m);
}

int derive_tangent(const node_sequence &nodes, int u, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int t = append('T', c);
    const int s = append('2', t);
    const int o = append_constant(1);
    const int p = append('+', o, s);
    return append('*', a, p);
}

int derive_arctangent(const node_sequence &nodes, int u, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int s = append('2', c);
    const int o = append_constant(1);
    const int p = append('+', o, s);
    return append('/', a, p);
}

int derive_square(const node_sequence &nodes, int u, char var) {
    const int a = derive_node(nodes, u, var);
    const int c = copy_subtree(nodes, u);
    const int m = append('*', c, a);
    const int t = append_constant(2);
    return append('*', t, m);
}

int derive_sum(const node_sequence &nodes, char kind, int u, int v, char var) {
    const int a = derive_node(nodes, u, var);
    const int b = derive_node(nodes, v, var);
    return append(kind, a, b);
}

} // namespace

int derive_node(const node_sequence &nodes, int position, char var) {
    const walk_level level;
    const Node &n = nodes[position];
    const int u = n.left;
    const int v = n.right;
    switch (n.kind) {
    case 'r':
        return append_constant(0);
    case 'V':
        return append_constant(n.name[0] == var ? 1 : 0);
    case '+':
    case '-':
        return derive_sum(nodes, n.kind, u, v, var);
    case '*':
        return derive_product(nodes, u, v, var);
    case '/':
        return derive_quotient(nodes, u, v, var);
    case 'P':
        return derive_power(nodes, u, v, var);
    case 'N':
        return append('N', derive_node(nodes, u, var));
    case 'S':
        return chain(nodes, u, var, 'C');
    case 'C':
        return derive_cosine(nodes, u, var);
    case 'i':
        return chain(nodes, u, var, 'h');
    case 'h':
        return chain(nodes, u, var, 'i');
    case 'E':
        return chain(nodes, u, var, 'E');
    case 'L': {
        const int a = derive_node(nodes, u, var);
        const int c = copy_subtree(nodes, u);
        return append('/', a, c);
    }
    case 'R':
        return derive_sqrt(nodes, u, var);
    case 'T':
        return derive_tangent(nodes, u, var);
    case 'A':
        return derive_arctangent(nodes, u, var);
    case '2':
        return derive_square(nodes, u, var);
    default:
        throw std::invalid_argument("derivative: unknown node kind");
    }
}

int copy_subtree(const node_sequence &nodes, int position) {
    const walk_level level;
    const Node &n = nodes[position];
    Node copy;
    copy.kind = n.kind;
    if (n.kind == 'V') {
        std::memcpy(copy.name, n.name, sizeof copy.name);
    } else if (n.kind == 'r') {
        copy.value = n.value;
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
    if (!nodes.empty())
        derive_node(nodes, static_cast<int>(nodes.size()) - 1, var);
    result.nodes = derivative_nodes;
    result.refresh_text();
    return result;
}

} // namespace vantrelo
