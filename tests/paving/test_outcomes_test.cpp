#include "paving/test_outcomes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vantrelo {
namespace {

// A node whose image and width are set from seed, as a test would read them.
std::unique_ptr<tree_node> node_with(double seed) {
    auto n = std::make_unique<tree_node>();
    n->image_lower[0] = seed;
    n->image_upper[0] = seed + 0.25;
    n->image_lower[1] = -seed;
    n->image_upper[1] = 1.0 / 3.0;
    n->width = 0.0078125;
    n->flags = tree_node::kept_bit | tree_node::image_non_degenerate_bit[0] |
               tree_node::image_non_degenerate_bit[1];
    return n;
}

known_test degree(int d) { return known_test(d, 0); }

// An outcome is found for the same image and width only: one bit less in any bound or in the
// width, or one flag of the image more, and the test would read another target. What the store
// does not tell (the node's own faults, its region, whether the tree keeps it) does not matter.
// The store has one set of slots, which every image shares.
TEST(TestOutcomes, FoundForTheSameImageAndWidthOnly) {
    test_outcomes store(64, 64);
    ASSERT_EQ(store.bytes(), 256u) << "a store holds one set at least";
    recall_rate rate;
    keep_clock clock;
    const std::unique_ptr<tree_node> kept = node_with(0.5);
    ASSERT_TRUE(store.keep(test_outcomes::key(*kept), degree(2), rate, clock));

    const std::unique_ptr<tree_node> same = node_with(0.5);
    same->faults = 1;
    same->flags &= ~tree_node::kept_bit;
    same->region_lo[0] = 3.0;
    EXPECT_EQ(store.find(test_outcomes::key(*same), rate).degree(), 2);

    const auto below = [](double v) { return std::nextafter(v, -1.0); };
    const std::vector<std::function<void(tree_node &)>> changes = {
        [&](tree_node &n) { n.image_lower[0] = below(n.image_lower[0]); },
        [&](tree_node &n) { n.image_lower[1] = below(n.image_lower[1]); },
        [&](tree_node &n) { n.image_upper[0] = below(n.image_upper[0]); },
        [&](tree_node &n) { n.image_upper[1] = below(n.image_upper[1]); },
        [&](tree_node &n) { n.width = below(n.width); },
        [&](tree_node &n) { n.flags &= ~tree_node::image_non_degenerate_bit[1]; },
        [&](tree_node &n) { n.flags |= tree_node::image_empty_bit[0]; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::unique_ptr<tree_node> other = node_with(0.5);
        changes[i](*other);
        EXPECT_FALSE(store.find(test_outcomes::key(*other), rate).known()) << "change " << i;
    }
}

// A set keeps the last four images kept in it: the fifth takes the oldest's slot. An image kept
// again takes its own slot once more, whichever thread keeps it, and counts as kept anew.
TEST(TestOutcomes, ASetKeepsItsLastFourImages) {
    test_outcomes store(256, 256);
    recall_rate rate;
    keep_clock clock, other_thread;
    std::vector<std::unique_ptr<tree_node>> nodes;
    for (int i = 0; i < 6; ++i)
        nodes.push_back(node_with(i / 7.0));
    const auto keep = [&](int i, keep_clock &c) {
        ASSERT_TRUE(store.keep(test_outcomes::key(*nodes[i]), degree(i % 5), rate, c));
    };
    const auto found = [&](std::initializer_list<bool> expected) {
        int i = 0;
        for (bool e : expected) {
            const known_test k = store.find(test_outcomes::key(*nodes[i]), rate);
            EXPECT_EQ(k.known(), e) << "image " << i;
            if (k.known()) {
                EXPECT_EQ(k.degree(), i % 5) << "image " << i;
            }
            ++i;
        }
    };
    for (int i = 0; i < 4; ++i)
        keep(i, clock);
    keep(0, other_thread);
    keep(1, clock);
    found({true, true, true, true, false, false});
    keep(4, clock);
    found({true, true, false, true, true, false});
    keep(5, clock);
    found({true, true, false, false, true, true});
}

// Outcomes kept in a small store are found after it grows to a whole multiple of its slots, and a
// found outcome is always the one kept for that image: slots are shared by many images, and a
// growth by another ratio may bring two outcomes to one slot.
TEST(TestOutcomes, GrowingKeepsWhatItHolds) {
    test_outcomes store(4 << 10, 1 << 20);
    recall_rate rate;
    keep_clock clock;
    std::vector<std::unique_ptr<tree_node>> nodes;
    for (int i = 0; i < 200; ++i) {
        nodes.push_back(node_with(i / 7.0));
        store.keep(test_outcomes::key(*nodes.back()), degree(i % 5), rate, clock);
    }
    // Whether the outcome of node i is found, checking that a found one is the one kept.
    const auto recalled = [&](std::size_t i) {
        const known_test k = store.find(test_outcomes::key(*nodes[i]), rate);
        if (k.known()) {
            EXPECT_EQ(k.degree(), static_cast<int>(i % 5)) << i;
        }
        return k.known();
    };
    std::vector<bool> found(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        found[i] = recalled(i);
    ASSERT_LE(std::count(found.begin(), found.end(), true), 64) << "the store has 64 slots";

    store.grow(64 << 10);
    EXPECT_EQ(store.bytes(), std::size_t{64} << 10);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const bool now = recalled(i);
        if (found[i]) {
            EXPECT_TRUE(now) << i;
        }
    }
    store.grow(100 << 10);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        recalled(i);
}

// A store grows within what it reserved, in whole sets, never shrinks, and to the size
// grown_bytes tells beforehand: the tree gives the store's new bytes back before it grows.
TEST(TestOutcomes, GrowsWithinItsReservationToTheSizeForetold) {
    test_outcomes store(4 << 10, 100 << 10);
    EXPECT_EQ(store.most_bytes(), std::size_t{100} << 10);
    const struct {
        std::size_t asked, bytes;
    } growths[] = {{1 << 10, 4 << 10}, {10000, 9984}, {1 << 20, 100 << 10}, {64 << 10, 100 << 10}};
    for (const auto &g : growths) {
        EXPECT_EQ(store.grown_bytes(g.asked), g.bytes) << g.asked;
        store.grow(g.asked);
        EXPECT_EQ(store.bytes(), g.bytes) << g.asked;
    }
}

// Hashes whose four low bits are 0 are the sample.
constexpr std::uint64_t sampled = 0x0123456789abcde0u;
constexpr std::uint64_t unsampled = 0x0123456789abcdefu;

// A thread asks for every image until the sample shows that it seldom finds them, then for the
// sample alone, and for every image again once the sample is found often.
TEST(RecallRate, AsksForEveryImageWhileTheSampleIsFoundOften) {
    recall_rate rate;
    for (int i = 0; i < 5000; ++i)
        rate.count(unsampled, false);
    EXPECT_TRUE(rate.asks(unsampled)) << "only the sample counts";
    for (int i = 0; i < 511; ++i)
        rate.count(sampled, false);
    EXPECT_TRUE(rate.asks(unsampled)) << "too few asked to tell";
    rate.count(sampled, false);
    EXPECT_FALSE(rate.asks(unsampled));
    EXPECT_TRUE(rate.asks(sampled));
    for (int i = 0; i < 60; ++i)
        rate.count(sampled, true);
    EXPECT_FALSE(rate.asks(unsampled)) << "60 found in 572";
    for (int i = 0; i < 20; ++i)
        rate.count(sampled, true);
    EXPECT_TRUE(rate.asks(unsampled)) << "80 found in 592";
}

} // namespace
} // namespace vantrelo
