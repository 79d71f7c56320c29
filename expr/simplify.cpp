#include "expr/expression.h"

#include <vector>

namespace vantrelo {

namespace {

bool is_constant(const node_sequence &nodes, int position, double value) {
    if (position < 0)
        return false;
    const Node &n = nodes[position];
    return op_of(n.kind) == node_op::constant && n.value == value;
}

// Who refers to each node, as one list per node threaded through flat arrays. A redirect then
// visits the node's own referrers instead of sweeping the whole sequence, which made a pass
// quadratic in the size of a derivative. An entry whose reference has moved on since is stale:
// every visit checks the reference itself.
class referrers {
  public:
    explicit referrers(const node_sequence &nodes) : first_(nodes.size(), -1) {
        for (int j = 0; j < static_cast<int>(nodes.size()); ++j) {
            add(nodes[j].left, j);
            add(nodes[j].right, j);
        }
    }

    // Every node other than i that refers to i, however many, now refers to target instead.
    void redirect(node_sequence &nodes, int i, int target) {
        if (target == i)
            return;
        for (int e = first_[i]; e >= 0; e = next_[e]) {
            const int j = from_[e];
            if (j != i && move_reference(nodes[j], i, target))
                add(target, j);
        }
        first_[i] = -1;
    }

  private:
    static bool move_reference(Node &n, int i, int target) {
        const bool moved = n.left == i || n.right == i;
        if (n.left == i)
            n.left = target;
        if (n.right == i)
            n.right = target;
        return moved;
    }

    void add(int child, int parent) {
        if (child < 0 || child >= static_cast<int>(first_.size()))
            return;
        from_.push_back(parent);
        next_.push_back(first_[child]);
        first_[child] = static_cast<int>(from_.size()) - 1;
    }

    std::vector<int> first_; // the latest entry of each node's list, -1 for none
    std::vector<int> next_;  // the entry before it in the same list
    std::vector<int> from_;  // the referring node
};

void replace_by_zero(node_sequence &nodes, int i) {
    Node zero;
    zero.kind = kind_of(node_op::constant);
    zero.index = i;
    nodes[i] = zero;
}

// The rewrites of one node, judged by its kind and children as they were when its visit began.
void simplify_node(node_sequence &nodes, referrers &refs, int i) {
    const node_op k = op_of(nodes[i].kind);
    const int a = nodes[i].left;
    const int b = nodes[i].right;
    if (k != node_op::add && k != node_op::multiply && k != node_op::subtract &&
        k != node_op::divide)
        return;
    if (k == node_op::add && is_constant(nodes, a, 0))
        refs.redirect(nodes, i, b);
    if (k == node_op::add && is_constant(nodes, b, 0))
        refs.redirect(nodes, i, a);
    if (k == node_op::multiply && (is_constant(nodes, a, 0) || is_constant(nodes, b, 0)))
        replace_by_zero(nodes, i);
    if (k == node_op::multiply && is_constant(nodes, a, 1))
        refs.redirect(nodes, i, b);
    if (k == node_op::multiply && is_constant(nodes, b, 1))
        refs.redirect(nodes, i, a);
    if (k == node_op::subtract && is_constant(nodes, b, 0))
        refs.redirect(nodes, i, a);
    if (k == node_op::divide && is_constant(nodes, a, 0))
        replace_by_zero(nodes, i);
}

} // namespace

void expression::simplify() {
    referrers refs(nodes);
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i)
        simplify_node(nodes, refs, i);
    refresh_text();
}

} // namespace vantrelo
