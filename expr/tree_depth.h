// How deep the recursive walks over formula trees may go.
//
// The derivative, the infix printer, the LaTeX export and both evaluators walk trees recursively,
// one stack frame or two per level: up to about 1.9 KB a level under AddressSanitizer, 0.7 KB in
// an optimised build. The parser's 200-entry stack bounds nesting by parentheses, but not chains
// of left-associative operators ("x+x+...+x" is as deep as it is long), and derivatives grow
// deeper than their formulas. So every walk refuses to go deeper than max_tree_depth levels,
// which keeps it under 3 MB of a thread's 8 MB stack.
#pragma once

#include "expr/expression.h"

#include <stdexcept>

namespace vantrelo {

inline constexpr int max_tree_depth = 1500;
// A formula may be a third as deep: the derivative of a tree of depth d is less than 3 d deep,
// and simplification never deepens a tree.
inline constexpr int max_formula_depth = max_tree_depth / 3;

// "formula tree deeper than 1500 levels".
class tree_too_deep : public std::runtime_error {
  public:
    tree_too_deep();
};

// The number of levels of the subtree at position: 1 for a leaf, 0 for position -1. One loop over
// the sequence, since children lie below their parents; kinds without a rule count as leaves, as
// the walks do not descend into them.
int tree_depth(const node_sequence &nodes, int position);
// The depth of the whole tree, from its root (the last node).
int tree_depth(const node_sequence &nodes);

// Counts the levels of the recursive walks in progress on this thread: each recursive function
// holds one while it runs, and the one that would go past max_tree_depth throws tree_too_deep.
class walk_level {
  public:
    walk_level() {
        if (level_ == max_tree_depth)
            throw tree_too_deep();
        ++level_;
    }
    walk_level(const walk_level &) = delete;
    walk_level &operator=(const walk_level &) = delete;
    ~walk_level() { --level_; }

  private:
    static thread_local int level_;
};

} // namespace vantrelo
