#include "paving/image_tree.h"

#include <gtest/gtest.h>

#include <set>

namespace vantrelo {
namespace {

// Takes pairs until the store refuses, marking each as a test's node would be; returns how many.
std::size_t take_all(pair_store &store, std::set<node_pair *> &seen) {
    std::size_t taken = 0;
    while (node_pair *pair = store.allocate()) {
        EXPECT_EQ(pair->half[0].flags, 0) << "pair " << taken << " is not fresh";
        EXPECT_EQ(pair->half[1].children.load(), nullptr) << "pair " << taken << " is not fresh";
        pair->half[0].flags = tree_node::kept_bit;
        pair->half[1].children.store(pair);
        seen.insert(pair);
        ++taken;
    }
    return taken;
}

// Budgets that end inside a block, then grow past it and shrink again, as a run's renewals set
// them: every pair given is distinct, fresh, within the budget, and the store refuses past it
// (a short last block kept under a larger budget would be written past its end).
TEST(PairStore, GivesItsBudgetUnderEachRenewal) {
    constexpr std::size_t block = pair_store::block_pairs;
    const std::size_t budgets[] = {block / 2 + 3, 2 * block + 5, block + 1, 2 * block + 5, 7};
    pair_store store(budgets[0]);
    for (const std::size_t budget : budgets) {
        SCOPED_TRACE(budget);
        store.reset(budget);
        EXPECT_FALSE(store.nearly_full());
        std::set<node_pair *> seen;
        EXPECT_EQ(take_all(store, seen), budget);
        EXPECT_EQ(seen.size(), budget);
        EXPECT_TRUE(store.nearly_full());
    }
}

// Seven eighths of the budget spent asks for a renewal while room is left for the tests under way.
TEST(PairStore, NearlyFullAtSevenEighths) {
    pair_store store(800);
    for (int i = 0; i < 699; ++i)
        ASSERT_NE(store.allocate(), nullptr);
    EXPECT_FALSE(store.nearly_full());
    ASSERT_NE(store.allocate(), nullptr);
    EXPECT_TRUE(store.nearly_full());
}

} // namespace
} // namespace vantrelo
