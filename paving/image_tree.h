// The bisection tree of the domain with the image enclosure of each of its boxes, kept across the
// preimage tests of one run: every test bisects the same domain the same way, only its target
// changes. Children are made once, by whichever thread first needs them, and never change.
//
// The threads take the pairs they make from one store, each in runs of its own (pair_claim).
//
// Arithmetic faults raised while a node was made are kept with it and raised again each time the
// node is read, so a test that reads a kept node raises what it would have raised computing it.
#pragma once

#include "interval/fp_fault.h"
#include "paving/compiled_formula.h"
#include "paving/pave_options.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrelo {

struct node_pair;

// A node in 88 bytes: first what a test's walk reads at every node it visits, then the region, read
// only at the walk's leaves and when the node is split. Its intervals are kept as their fields
// (bounds and flags), which give them back bit for bit.
struct tree_node {
    // The image enclosure of F1 and F2 (index 0 and 1) as a test compares it: the bounds as
    // lower() and upper() give them, and the flags.
    double image_lower[2] = {0.0, 0.0};
    double image_upper[2] = {0.0, 0.0};
    double width = 0;
    // The one part made on demand, by whichever test first needs it.
    mutable std::atomic<node_pair *> children{nullptr};
    std::uint8_t faults = 0;       // raised computing image and width
    std::uint8_t split_faults = 0; // raised bisecting the parent into this node and its sibling
    std::uint8_t flags = 0;        // the flag bits below
    // Whether the Jacobian over the region dooms the cluster it ends up in: unknown, or the
    // answer, found by whichever test first asks and the same for every test.
    mutable std::atomic<std::uint8_t> cluster_look{look_unknown};
    // The region's fields: x is index 0, y index 1.
    double region_lo[2] = {0.0, 0.0};
    double region_hi[2] = {0.0, 0.0};

    static constexpr std::uint8_t look_unknown = 0, look_spares = 1, look_dooms = 2;

    static constexpr std::uint8_t kept_bit = 1;
    // The image's non-degenerate and empty flags and the region's non-degenerate flag, per index.
    static constexpr std::uint8_t image_non_degenerate_bit[2] = {2, 4};
    static constexpr std::uint8_t image_empty_bit[2] = {8, 16};
    static constexpr std::uint8_t region_non_degenerate_bit[2] = {32, 64};
    // The image lies within its parent's, and so on up to the root: a target it meets, every
    // ancestor meets.
    static constexpr std::uint8_t nested_bit = 128;

    bool has(std::uint8_t bit) const { return (flags & bit) != 0; }
    bool kept() const { return has(kept_bit); }
    bool nested() const { return has(nested_bit); }
    bool image_empty(int i) const { return has(image_empty_bit[i]); }
    interval region_component(int i) const {
        return enclosure(region_lo[i], region_hi[i], has(region_non_degenerate_bit[i]), false);
    }
    // What region_component(i).lower() and .upper() give, without building the interval.
    double region_lower(int i) const { return region_lo[i]; }
    double region_upper(int i) const {
        return has(region_non_degenerate_bit[i]) ? region_hi[i] : region_lo[i];
    }
    box region() const { return two_components(region_component(0), region_component(1)); }
    // The enclosure the node was made from, as every operation reads it (the unread upper bound
    // of a point aside).
    box image() const { return two_components(image_component(0), image_component(1)); }

  private:
    interval image_component(int i) const {
        return enclosure(image_lower[i], image_upper[i], has(image_non_degenerate_bit[i]),
                         image_empty(i));
    }
    // Inline, as the walks read regions and images at every node they gather.
    static interval enclosure(double lower, double upper, bool non_degenerate, bool empty) {
        interval v(lower);
        v.hi = upper;
        v.non_degenerate = non_degenerate;
        v.empty = empty;
        return v;
    }
    static box two_components(const interval &x, const interval &y) {
        box b(2, true);
        b[1] = x;
        b[2] = y;
        return b;
    }
};

// An image enclosure's bounds as a test's walk compares them, read once: a test's target, or a
// node's image.
struct target_bounds {
    double lower[2], upper[2];
    bool empty[2];

    explicit target_bounds(const box &Y) {
        for (int i = 0; i < 2; ++i) {
            lower[i] = Y[i + 1].lower();
            upper[i] = Y[i + 1].upper();
            empty[i] = Y[i + 1].empty;
        }
    }
    explicit target_bounds(const tree_node &n) {
        for (int i = 0; i < 2; ++i) {
            lower[i] = n.image_lower[i];
            upper[i] = n.image_upper[i];
            empty[i] = n.image_empty(i);
        }
    }
};

// Whether inner lies within outer, neither empty. The comparisons are quiet: a NaN bound gives
// false and raises no fault that a test itself would not raise.
inline bool within(const target_bounds &inner, const target_bounds &outer) {
    for (int i = 0; i < 2; ++i) {
        if (inner.empty[i] || outer.empty[i] || !std::islessequal(outer.lower[i], inner.lower[i]) ||
            !std::islessequal(inner.upper[i], outer.upper[i])) {
            return false;
        }
    }
    return true;
}

// The two halves of a node, lower first.
struct node_pair {
    tree_node half[2];
};

// Frees a block of pairs taken with new_pair_block.
struct pair_block_free {
    void operator()(node_pair *block) const;
};
using pair_block = std::unique_ptr<node_pair[], pair_block_free>;

// The pairs the tree keeps, shared by the threads, in blocks that die with the store: no pair is
// ever freed on its own. Each thread takes its pairs through a pair_claim, in runs of claim_pairs
// neighbours, so that no two threads write to the same cache line (a line written by one core and
// read by another moves between their caches), while the budget stays one for all: a thread that
// makes more nodes than another takes more of it, and the tree is renewed when the whole budget is
// nearly spent, not when one thread's share is.
//
// After a renewal, a thread takes back the runs it took before, the last first, while runs not yet
// taken go up from the first: a run that another core wrote last would have each of its lines
// fetched from that core's cache before the thread could write it.
class pair_store {
  public:
    // As many pairs as one huge page of memory holds (2 MB).
    static constexpr std::size_t huge_page_bytes = std::size_t{2} << 20;
    static constexpr std::size_t block_pairs = huge_page_bytes / sizeof(node_pair);
    // The pairs a thread claims at once: 44 KB.
    static constexpr std::size_t claim_pairs = 256;

    // budget bounds the pairs kept, at kept_pair_bytes a pair, and no budget may pass most_pairs.
    pair_store(std::size_t budget, std::size_t most_pairs);
    pair_store(const pair_store &) = delete;
    pair_store &operator=(const pair_store &) = delete;
    // Leaves its blocks to the next pavings, up to a bound.
    ~pair_store();
    // Seven eighths of the budget spent: the tests under way still find room for what they make
    // while the tree is renewed. Read by every thread.
    bool nearly_full() const {
        return taken_.load(std::memory_order_relaxed) >= budget_ - budget_ / 8;
    }
    // Takes back every pair it gave, to give them again afresh under a new budget; nothing may
    // read them any more, nor take any, and every claim must be dropped.
    void reset(std::size_t budget);

  private:
    friend class pair_claim;
    // A run's state: the renewal under which it was last taken, times 2^16, plus the thread that
    // took it (no_owner before any did).
    using run_state = std::uint64_t;
    static constexpr run_state no_owner = 0xffff;

    // The first pair of the first run not yet taken under this budget, for owner, its blocks made;
    // the budget when every run is taken.
    std::size_t claim(unsigned owner);
    // The same among the runs that owner took last, from run below - 1 down: below moves down to
    // the run taken, or to 0.
    std::size_t claim_own(std::size_t &below, unsigned owner);
    // Takes run r for owner unless it was taken under this budget: false then.
    bool take(std::size_t r, unsigned owner);
    std::size_t runs_in_budget() const { return (budget_ + claim_pairs - 1) / claim_pairs; }
    node_pair *pair_at(std::size_t i) const { return &blocks_[i / block_pairs][i % block_pairs]; }
    // Makes the blocks up to the one that holds pair end - 1.
    void make_blocks_to(std::size_t end);
    // The bytes of block b that pages may be given back in.
    std::size_t block_bytes(std::size_t b) const;
    void release_past(std::size_t budget);
    // Holds a block for every budget up to most_pairs, and never moves, so that the threads read
    // the blocks made while others are made.
    std::unique_ptr<pair_block[]> blocks_;
    std::size_t block_count_ = 0;       // blocks made, changed under make_mutex_
    std::atomic<std::size_t> ready_{0}; // and published
    std::mutex make_mutex_;
    bool short_last_ = false;     // the last block holds fewer than block_pairs
    std::size_t short_pairs_ = 0; // and so many
    std::size_t touched_ = 0;     // the pairs whose pages may be mapped: the first ones
    std::size_t budget_;
    std::unique_ptr<std::atomic<run_state>[]> runs_; // for every budget up to most_pairs
    run_state renewal_ = 1;                          // renewals, counting the first budget
    // The first pair of the next run not yet looked at from the first: past the budget once
    // every run is taken; and the pairs taken under this budget.
    alignas(64) std::atomic<std::size_t> claimed_{0};
    std::atomic<std::size_t> taken_{0};
};

// The run of pairs one thread has claimed from the store and not yet given.
class pair_claim {
  public:
    // owner tells the claims of the threads apart; the threads past 65,534 share one.
    pair_claim(pair_store &store, unsigned owner)
        : store_(store), owner_(std::min<unsigned>(owner, pair_store::no_owner - 1)) {}
    // A fresh pair, or null once the store's budget is spent.
    node_pair *allocate();
    // Gives up the rest of the run, as the store is reset, and looks again at the runs it took
    // before.
    void drop() {
        next_ = end_ = 0;
        own_below_ = store_.runs_in_budget();
    }

  private:
    static constexpr std::size_t prefetched_ahead = 2;
    pair_store &store_;
    const unsigned owner_;
    std::size_t next_ = 0, end_ = 0;
    std::size_t own_below_ = 0; // the runs it may have taken before lie below this one
};

// The pairs that one thread makes for one test and drops at its end: past the tree's budget, every
// test makes some, and allocating each anew would cost as much as filling it. Kept for the
// thread's next tests, up to a bound.
class spill_pairs {
  public:
    static constexpr std::size_t kept_pairs = 4096;

    // A fresh pair, valid until clear().
    node_pair *take();
    // Drops the pairs taken, keeping up to kept_pairs of them for reuse.
    void clear();

  private:
    std::vector<std::unique_ptr<node_pair>> pairs_;
    std::size_t used_ = 0;
};

class image_tree {
  public:
    // The formulas are evaluated with the evaluator of the thread that makes a node.
    image_tree(const box &domain, const table_evaluator &formulas);

    const tree_node &root() const { return root_; }
    // Drops every node but the root, whose children are made again as tests need them, with the
    // same bits. Nothing may read the tree meanwhile; the store of pairs must be reset too.
    void drop_nodes() { root_.children.store(nullptr, std::memory_order_relaxed); }
    // The halves of n, new ones taken through claim; those the tree does not keep (below a node it
    // does not keep, or past the store's budget) are owned by spill until the test ends.
    const node_pair &children(const tree_node &n, pair_claim &claim, spill_pairs &spill,
                              const table_evaluator &formulas) const {
        const node_pair *made = n.children.load(std::memory_order_acquire);
        if (made == nullptr)
            made = make_children(n, claim, spill, formulas);
        if (made->half[0].split_faults != 0)
            raise_fp_faults(made->half[0].split_faults);
        return *made;
    }

    // The half of n whose region is a, made as children() makes it; null when neither is.
    const tree_node *half_of(const tree_node &n, const box &a, pair_claim &claim,
                             spill_pairs &spill, const table_evaluator &formulas) const;
    // The node whose region is a, made as needed as children() makes nodes, with the faults that
    // raises; null when a is not a box of the tree.
    const tree_node *find(const box &a, pair_claim &claim, spill_pairs &spill,
                          const table_evaluator &formulas) const;

  private:
    const node_pair *make_children(const tree_node &n, pair_claim &claim, spill_pairs &spill,
                                   const table_evaluator &formulas) const;

    tree_node root_;
};

} // namespace vantrelo
