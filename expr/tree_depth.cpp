/*
 * Measures trees by filling a table of subtree depths from the front of the node sequence instead
 * of recursing, so even a tree that the walks refuse can be measured.
 */
#include "expr/tree_depth.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vantrelo {

thread_local int walk_level::level_ = 0;

namespace {

// Kinds without a row count as leaves.
int child_count(char kind) {
    const node_op op = op_of(kind);
    return op == node_op::unknown ? 0 : kind_row(op).children;
}

} // namespace

tree_too_deep::tree_too_deep()
    : std::runtime_error("formula tree deeper than " + std::to_string(max_tree_depth) + " levels") {
}

int tree_depth(const node_sequence &nodes, int position) {
    // Every node starts as a leaf, at 1, and operators raise their own entry: nodes x, x, +, x, +
    // give 1, 1, 2, 1, 3.
    std::vector<int> depth(static_cast<std::size_t>(position + 1), 1);
    for (int i = 0; i <= position; ++i) {
        const Node &n = nodes[i];
        const int children = child_count(n.kind);
        if (children >= 1)
            depth[i] = 1 + depth[n.left];
        if (children == 2)
            depth[i] = std::max(depth[i], 1 + depth[n.right]);
    }
    return position < 0 ? 0 : depth[position];
}

int tree_depth(const node_sequence &nodes) {
    return tree_depth(nodes, static_cast<int>(nodes.size()) - 1);
}

} // namespace vantrelo
