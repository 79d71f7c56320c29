/*
 * A queue of boxes still to be worked on, in which two halves too small to test share the one
 * entry of their parent. Entries and boxes therefore differ in number, and whoever takes an entry
 * must check whether it stands for two.
 */
#include "paving/subtree_list.h"

#include <algorithm>
#include <utility>

namespace vantrelo {

std::size_t subtree_list::boxes() const {
    return list_.size() + static_cast<std::size_t>(
                              std::count_if(list_.begin(), list_.end(), [](const stored_box &e) {
                                  return e.holds_both_halves();
                              }));
}

stored_box subtree_list::take() {
    const stored_box entry = list_.front();
    list_.pop_front();
    return entry;
}

void subtree_list::queue_halves(const box &a, const std::array<known_tests, 2> &halves) {
    box lower_half, upper_half;
    bisect(a, lower_half, upper_half);
    // One half wider than epsilon is enough to queue both separately, each with its known tests;
    // the joint entry carries none.
    if (width(lower_half) <= epsilon_ && width(upper_half) <= epsilon_) {
        add(stored_box::both_halves_of(a));
        return;
    }
    list_.emplace_back(lower_half, halves[0]);
    list_.emplace_back(upper_half, halves[1]);
}

std::deque<stored_box> subtree_list::take_all() {
    std::deque<stored_box> taken = std::move(list_);
    // A moved-from deque has unspecified content, so this is what guarantees an empty list.
    list_.clear();
    return taken;
}

} // namespace vantrelo
