#include "paving/image_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace vantrelo {
namespace {

// Takes pairs until the store refuses, marking each as a test's node would be; returns how many.
std::size_t take_all(pair_claim &claim, std::vector<node_pair *> &seen) {
    std::size_t taken = 0;
    while (node_pair *pair = claim.allocate()) {
        EXPECT_EQ(pair->half[0].flags, 0) << "pair " << taken << " is not fresh";
        EXPECT_EQ(pair->half[1].children.load(), nullptr) << "pair " << taken << " is not fresh";
        pair->half[0].flags = tree_node::kept_bit;
        pair->half[1].children.store(pair);
        seen.push_back(pair);
        ++taken;
    }
    return taken;
}

// Budgets that end inside a block, then grow past it and shrink again, as a run's renewals set
// them, taken by one claim and by two in turn: every pair given is distinct, fresh, within the
// budget, and the store refuses past it (a short last block kept under a larger budget would be
// written past its end).
TEST(PairStore, GivesItsBudgetUnderEachRenewal) {
    constexpr std::size_t block = pair_store::block_pairs;
    const std::size_t budgets[] = {block / 2 + 3, 2 * block + 5, block + 1, 2 * block + 5, 7};
    pair_store store(budgets[0], 2 * block + 5);
    pair_claim first(store, 0), second(store, 1);
    for (const std::size_t budget : budgets) {
        SCOPED_TRACE(budget);
        store.reset(budget);
        first.drop();
        second.drop();
        EXPECT_FALSE(store.nearly_full());
        std::vector<node_pair *> seen;
        // The second claim's run is taken while the first one's is unspent.
        ASSERT_NE(first.allocate(), nullptr);
        const std::size_t taken = 1 + take_all(second, seen) + take_all(first, seen);
        EXPECT_EQ(taken, budget);
        EXPECT_EQ(std::set<node_pair *>(seen.begin(), seen.end()).size(), budget - 1);
        EXPECT_TRUE(store.nearly_full());
    }
}

// Threads that take pairs at once, as the tests do, share one budget: they get all of it between
// them, each pair once, whichever thread makes the blocks they lie in.
TEST(PairStore, ThreadsShareOneBudget) {
    const std::size_t budget = 3 * pair_store::block_pairs + 17;
    pair_store store(budget, budget);
    std::vector<node_pair *> seen[4];
    std::vector<std::thread> threads;
    for (unsigned owner = 0; owner < 4; ++owner) {
        threads.emplace_back([&store, &own = seen[owner], owner] {
            pair_claim claim(store, owner);
            take_all(claim, own);
        });
    }
    for (std::thread &t : threads)
        t.join();
    std::set<node_pair *> all;
    for (const std::vector<node_pair *> &own : seen)
        all.insert(own.begin(), own.end());
    EXPECT_EQ(all.size(), budget);
}

// After a renewal, each claim takes back the runs it took before, while it has any, and the
// runs no claim took go to either: the pairs a core wrote last are its own to write again.
TEST(PairStore, ClaimsTakeBackTheirRunsAfterARenewal) {
    constexpr std::size_t run = pair_store::claim_pairs;
    pair_store store(6 * run, 6 * run);
    pair_claim first(store, 0), second(store, 1);
    std::set<node_pair *> firsts, seconds;
    // Runs taken in turn: the first claim's are the first, third and fifth.
    for (int i = 0; i < 3; ++i) {
        for (std::size_t k = 0; k < run; ++k)
            firsts.insert(first.allocate());
        for (std::size_t k = 0; k < run; ++k)
            seconds.insert(second.allocate());
    }
    store.reset(6 * run);
    first.drop();
    second.drop();
    // The second claim starts first and takes more than it had: its three runs, then the first
    // claim's that no one has taken back yet.
    std::vector<node_pair *> taken;
    for (std::size_t k = 0; k < 4 * run; ++k)
        taken.push_back(second.allocate());
    for (std::size_t k = 0; k < 3 * run; ++k)
        EXPECT_TRUE(seconds.count(taken[k])) << "pair " << k;
    for (std::size_t k = 3 * run; k < 4 * run; ++k)
        EXPECT_TRUE(firsts.count(taken[k])) << "pair " << k;
    // The first claim gets back what is left of its own, then nothing.
    const std::size_t left = take_all(first, taken);
    EXPECT_EQ(left, 2 * run);
    EXPECT_TRUE(std::all_of(taken.begin() + 4 * run, taken.end(),
                            [&](node_pair *p) { return firsts.count(p) == 1; }));
    EXPECT_EQ(std::set<node_pair *>(taken.begin(), taken.end()).size(), 6 * run);
}

// Seven eighths of the budget claimed asks for a renewal while room is left for the tests under
// way; a thread claims pair_store::claim_pairs at a time.
TEST(PairStore, NearlyFullAtSevenEighths) {
    constexpr std::size_t run = pair_store::claim_pairs;
    pair_store store(16 * run, 16 * run);
    pair_claim claim(store, 0);
    for (std::size_t i = 0; i < 13 * run; ++i)
        ASSERT_NE(claim.allocate(), nullptr);
    EXPECT_FALSE(store.nearly_full());
    ASSERT_NE(claim.allocate(), nullptr);
    EXPECT_TRUE(store.nearly_full());
}

} // namespace
} // namespace vantrelo
