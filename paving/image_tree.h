// The bisection tree of the domain with the image enclosure of each of its boxes, kept across the
// preimage tests of one run: every test bisects the same domain the same way, only its target
// changes. Children are made once, when a test first needs them, and never change.
//
// A tree belongs to one thread. Each thread of the paving keeps a tree of its own: a node read by
// a core other than the one that wrote it costs a transfer between their caches, and sharing the
// tree cost more than making its nodes twice.
//
// Arithmetic faults raised while a node was made are kept with it and raised again each time the
// node is read, so a test that reads a kept node raises what it would have raised computing it.
#pragma once

#include "compiled_formula.h"

#include <memory>
#include <vector>

struct node_pair;

struct tree_node {
    interval region_x, region_y;
    interval image_x, image_y;
    double width = 0;
    int faults = 0; // raised computing image and width
    bool kept = false;
    // The one part made on demand, by the first test that needs it.
    mutable node_pair *children = nullptr;

    box region() const;
    box image() const;
};

// The two halves of a node, lower first, and the faults raised bisecting it.
struct node_pair {
    int split_faults = 0;
    tree_node half[2];
};

class image_tree {
  public:
    // pair_budget bounds the pairs of nodes kept, at about 250 bytes a pair: beyond it, children
    // are made for one test and dropped.
    image_tree(const box &domain, const compiled_table &formulas, std::size_t pair_budget);

    const tree_node &root() const { return root_; }
    // The halves of n; those the tree does not keep are owned by spill until the test ends.
    const node_pair &children(const tree_node &n, std::vector<std::unique_ptr<node_pair>> &spill);
    std::size_t kept_pairs() const { return used_; }

  private:
    static constexpr std::size_t block_pairs = 4096;

    node_pair *allocate();
    void split(node_pair &pair, const tree_node &n) const;
    void fill(tree_node &n, const box &region) const;

    const compiled_table &formulas_;
    const std::size_t pair_budget_;
    // Pairs live in blocks that die with the tree: no pair is ever freed on its own.
    std::vector<std::unique_ptr<node_pair[]>> blocks_;
    std::size_t used_ = 0;
    tree_node root_;
};
