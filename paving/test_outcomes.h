// The outcomes of preimage tests by their target. A test's outcome depends on its box's image
// enclosure and width alone, as the domain and the formulas are the run's: boxes with the same
// image share one test. Under a map with a symmetry, the mirror images of a box have its image, and
// their tests come later in the paving (half a level later for a mirror across the line the domain
// is first cut at), after the tree has been renewed and the nodes their tests read are gone.
//
// The store is a cache of slots shared by the threads, in memory reserved once: an outcome may be
// dropped for a newer one and is never changed, and a slot read while it is written reads as
// empty. It only ever gives an outcome that a test of the same image and width gave. An image's
// outcome goes to one set of four slots, in place of the set's oldest: a mirror image comes a
// fixed number of tests later, and a set keeps the last few outcomes that hash to it where a lone
// slot would keep only the last.
#pragma once

#include "paving/image_tree.h"
#include "paving/paving_run.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vantrelo {

// How often one thread finds the outcomes it asks for. A map without a symmetry seldom gives two
// boxes the same image, and asking would cost a read of memory far from the core for each test:
// while the outcomes asked for are seldom found, a thread asks only for the images whose hash falls
// in a sample, which the store keeps too. The rate is counted over the sample alone, which is
// asked for all along, so that it tells when they come to be found.
class recall_rate {
  public:
    bool asks(std::uint64_t hash) const { return often_ || sampled(hash); }
    void count(std::uint64_t hash, bool found);

  private:
    // A sixteenth of the hashes: by their low bits, as the slots are told by the high ones.
    static bool sampled(std::uint64_t hash) { return (hash & 15) == 0; }
    // Every image is asked for until first_asked of the sample are, and while at least one in
    // found_share of them is found, over about the last remembered.
    static constexpr unsigned first_asked = 512;
    static constexpr unsigned found_share = 8;
    static constexpr unsigned remembered = 8192;

    unsigned asked_ = 0;
    unsigned found_ = 0;
    bool often_ = true;
};

// The times at which one thread keeps outcomes, which tell the oldest of a set: taken from the
// store's clock in blocks, so that the threads seldom write the same line, and near enough to the
// other threads' for the choice.
class keep_clock {
  private:
    friend class test_outcomes;
    std::uint64_t next_ = 0;
    std::uint64_t end_ = 0;
};

class test_outcomes {
  public:
    // Reserves most_bytes, and uses first_bytes of them at first, both in whole sets. With no
    // memory to reserve, the store keeps nothing.
    test_outcomes(std::size_t first_bytes, std::size_t most_bytes);
    ~test_outcomes();
    test_outcomes(const test_outcomes &) = delete;
    test_outcomes &operator=(const test_outcomes &) = delete;

    // The bytes of the slots in use.
    std::size_t bytes() const;
    // The bytes reserved: the most bytes() may come to.
    std::size_t most_bytes() const { return reserved_ * sizeof(slot); }
    // Uses bytes (in whole slots, within the reservation), keeping what the store holds but where
    // two outcomes come to one slot. Nothing may read or write the store meanwhile.
    void grow(std::size_t bytes);
    // What bytes() would come to after grow(bytes).
    std::size_t grown_bytes(std::size_t bytes) const;

    // What a test over a node reads of its image, and its width, with their hash.
    class key {
      public:
        key() = default;
        explicit key(const tree_node &n);

      private:
        friend class test_outcomes;
        std::uint64_t word_[5] = {};
        std::uint32_t flags_ = 0;
        std::uint64_t hash_ = 0;
    };

    // The outcome kept for a test of k, or unknown.
    known_test find(const key &k, recall_rate &rate) const;
    // Asks for the slots find(k, rate) would read, ahead of it.
    void prefetch(const key &k, const recall_rate &rate) const;
    // Keeps the outcome of a test of k that raised nothing, at the time clock gives; false when
    // the rate leaves it out, or the slot is being written.
    bool keep(const key &k, known_test outcome, const recall_rate &rate, keep_clock &clock);

  private:
    static constexpr std::size_t ways = 4; // the slots of a set
    static constexpr std::uint64_t clock_block = 64;

    // One slot in one cache line, read and written under its version, odd while it is written.
    // Slots are read and written through std::atomic_ref: the reserved memory holds plain values.
    struct alignas(64) slot {
        std::uint64_t key[5];
        std::uint32_t tag; // the image's flags and the outcome's bits; 0 for an empty slot
        std::uint32_t version;
        std::uint64_t kept_at; // the keeping thread's time
    };
    static std::uint64_t hash_of(const std::uint64_t (&word)[5], std::uint32_t flags);
    // The first slot of a hash's set among count slots: the set's place among the sets, scaled.
    static std::size_t set_of(std::uint64_t hash, std::size_t count) {
        const std::size_t sets = count / ways;
        return ways * static_cast<std::size_t>((static_cast<unsigned __int128>(hash) * sets) >> 64);
    }
    static known_test read(slot &s, const key &k);
    // Whether s, whose tag reads tag, holds k's image: its words read without the version.
    static bool holds(slot &s, std::uint32_t tag, const key &k);
    // The slot of set (its first slot) that k's outcome goes to: the one that holds k, or an empty
    // one, or the oldest.
    static slot &place_in(slot *set, const key &k);
    static slot &oldest_or_empty(slot *set);
    std::uint64_t now(keep_clock &clock);
    void map_slots(std::size_t first, std::size_t end);

    slot *slots_ = nullptr;
    std::size_t reserved_ = 0; // slots
    std::size_t count_ = 0;    // slots in use, whole sets
    alignas(64) std::atomic<std::uint64_t> clock_{1};
};

} // namespace vantrelo
