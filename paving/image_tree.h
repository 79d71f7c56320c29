// The bisection tree of the domain with the image enclosure of each of its boxes, kept across the
// preimage tests of one run: every test bisects the same domain the same way, only its target
// changes. Children are made once, by whichever thread first needs them, and never change.
//
// Arithmetic faults raised while a node was made are kept with it and raised again each time the
// node is read, so a test that reads a kept node raises what it would have raised computing it.
#pragma once

#include "compiled_formula.h"

#include <atomic>
#include <memory>
#include <vector>

struct node_pair;

struct tree_node {
    box region;
    box image;
    double width = 0;
    int faults = 0; // raised computing image and width
    bool kept = false;
    // The one part made on demand, by whichever test first needs it.
    mutable std::atomic<node_pair *> children{nullptr};

    tree_node() = default;
    tree_node(const tree_node &) = delete;
    tree_node &operator=(const tree_node &) = delete;
    ~tree_node();
};

// The two halves of a node, lower first, and the faults raised bisecting it.
struct node_pair {
    int split_faults = 0;
    tree_node half[2];
};

class image_tree {
  public:
    // node_budget bounds the nodes kept: beyond it, children are made for one test and dropped.
    image_tree(const box &domain, const compiled_table &formulas, std::size_t node_budget);

    const tree_node &root() const { return root_; }
    // The halves of n; those the tree does not keep are owned by spill until the test ends.
    const node_pair &children(const tree_node &n, std::vector<std::unique_ptr<node_pair>> &spill);
    std::size_t kept_nodes() const { return kept_.load(); }

  private:
    std::unique_ptr<node_pair> split(const tree_node &n) const;
    void fill(tree_node &n, const box &region) const;

    const compiled_table &formulas_;
    const std::size_t node_budget_;
    // Apart from the root, which every test reads.
    alignas(64) std::atomic<std::size_t> kept_{1};
    tree_node root_;
};
