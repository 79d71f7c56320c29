// A part of a paving's work list in the fast engine: the boxes below some that waited in the list,
// first in, first out, where the two halves of a box that are both too small to test wait as one
// entry (the paving's last level holds most of its boxes).
#pragma once

#include "paving/paving_run.h"

#include <array>
#include <cstddef>
#include <deque>

namespace vantrelo {

class subtree_list {
  public:
    // Boxes no wider than epsilon are too small to test.
    explicit subtree_list(double epsilon) : epsilon_(epsilon) {}

    void add(const stored_box &entry) { list_.push_back(entry); }
    bool empty() const { return list_.empty(); }
    std::size_t entries() const { return list_.size(); }
    // The boxes waiting, an entry that holds both halves of a box counting two; counted when
    // asked, as the engine keeps its own count of the whole list.
    std::size_t boxes() const;
    // The entry at the front, taken off the list; the list is not empty.
    stored_box take();
    // Queues the halves of a, lower first, with what is known of their tests; as one entry when
    // both are too small to test.
    void queue_halves(const box &a, const std::array<known_tests, 2> &halves);
    // Takes every entry off the list.
    std::deque<stored_box> take_all();

  private:
    double epsilon_;
    std::deque<stored_box> list_;
};

} // namespace vantrelo
