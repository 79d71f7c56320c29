#include "expression.h"

namespace {

bool is_constant(const node_sequence &nodes, int position, double value) {
    if (position < 0)
        return false;
    const Node &n = nodes[position];
    return n.kind == 'r' && n.value == value;
}

// Every parent of node i, however many, now refers to target instead.
void redirect(node_sequence &nodes, int i, int target) {
    for (int j = 0; j < static_cast<int>(nodes.size()); ++j) {
        if (j == i)
            continue;
        if (nodes[j].left == i)
            nodes[j].left = target;
        if (nodes[j].right == i)
            nodes[j].right = target;
    }
}

void replace_by_zero(node_sequence &nodes, int i) {
    Node zero;
    zero.kind = 'r';
    zero.index = i;
    nodes[i] = zero;
}

// The rewrites of one node, judged by its kind and children as they were when its visit began.
void simplify_node(node_sequence &nodes, int i) {
    const char k = nodes[i].kind;
    const int a = nodes[i].left;
    const int b = nodes[i].right;
    if (k != '+' && k != '*' && k != '-' && k != '/')
        return;
    if (k == '+' && is_constant(nodes, a, 0))
        redirect(nodes, i, b);
    if (k == '+' && is_constant(nodes, b, 0))
        redirect(nodes, i, a);
    if (k == '*' && (is_constant(nodes, a, 0) || is_constant(nodes, b, 0)))
        replace_by_zero(nodes, i);
    if (k == '*' && is_constant(nodes, a, 1))
        redirect(nodes, i, b);
    if (k == '*' && is_constant(nodes, b, 1))
        redirect(nodes, i, a);
    if (k == '-' && is_constant(nodes, b, 0))
        redirect(nodes, i, a);
    if (k == '/' && is_constant(nodes, a, 0))
        replace_by_zero(nodes, i);
}

} // namespace

void expression::simplify() {
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i)
        simplify_node(nodes, i);
    refresh_text();
}
