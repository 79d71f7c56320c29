#include "paving/test_outcomes.h"

#include "paving/prefetch.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace vantrelo {

namespace {

// Both components' non-degenerate and empty bits: with the bounds, what the test reads of the
// image.
constexpr std::uint8_t image_flags = tree_node::image_non_degenerate_bit[0] |
                                     tree_node::image_non_degenerate_bit[1] |
                                     tree_node::image_empty_bit[0] | tree_node::image_empty_bit[1];

template <typename T> std::atomic_ref<T> shared(T &value) { return std::atomic_ref<T>(value); }

// Whole sets, one at least.
std::size_t slots_in(std::size_t bytes, std::size_t slot_bytes, std::size_t ways) {
    return std::max<std::size_t>(bytes / slot_bytes / ways, 1) * ways;
}

} // namespace

void recall_rate::count(std::uint64_t hash, bool found) {
    if (!sampled(hash))
        return;
    found_ += found;
    if (++asked_ == remembered) {
        asked_ /= 2;
        found_ /= 2;
    }
    often_ = asked_ < first_asked || found_ * found_share >= asked_;
}

// The memory is reserved untouched: the system maps its pages as slots are first written, so a
// small paving takes little of it.
test_outcomes::test_outcomes(std::size_t first_bytes, std::size_t most_bytes) {
    const std::size_t most = slots_in(most_bytes, sizeof(slot), ways);
    void *memory = mmap(nullptr, most * sizeof(slot), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        return;
    slots_ = static_cast<slot *>(memory);
    reserved_ = most;
    count_ = std::min(slots_in(first_bytes, sizeof(slot), ways), most);
}

test_outcomes::~test_outcomes() {
    if (slots_ != nullptr)
        munmap(slots_, reserved_ * sizeof(slot));
}

std::size_t test_outcomes::bytes() const { return slots_ != nullptr ? count_ * sizeof(slot) : 0; }

std::size_t test_outcomes::grown_bytes(std::size_t bytes) const {
    if (slots_ == nullptr)
        return 0;
    return std::max(std::min(slots_in(bytes, sizeof(slot), ways), reserved_), count_) *
           sizeof(slot);
}

// Maps the pages of the slots from first to end at once, as a growth is about to write them: the
// growth runs while every other thread waits, and taking a fault per page there cost two to four
// times as long. Where the system cannot, the pages are mapped as they are written.
void test_outcomes::map_slots([[maybe_unused]] std::size_t first,
                              [[maybe_unused]] std::size_t end) {
#ifdef MADV_POPULATE_WRITE
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(slots_ + first) / page * page;
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(slots_ + end);
    madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#endif
}

// A set's place is its hash's among the sets, scaled: with more sets, what a set holds moves to the
// same set or one further on. Moving the last slot first, every set it may move to has been moved
// from already, but for what stayed there; where more than a set's slots come to one, the oldest
// go.
void test_outcomes::grow(std::size_t bytes) {
    const std::size_t count = grown_bytes(bytes) / sizeof(slot);
    if (count <= count_)
        return;
    map_slots(count_, count);
    for (std::size_t i = count_; i-- > 0;) {
        slot &s = slots_[i];
        if (s.tag == 0)
            continue;
        const std::size_t j = set_of(hash_of(s.key, s.tag & 0xff), count);
        if (j != i - i % ways) {
            slot &to = oldest_or_empty(&slots_[j]);
            if (to.tag == 0 || to.kept_at < s.kept_at)
                to = s;
            s.tag = 0;
        }
    }
    count_ = count;
}

test_outcomes::key::key(const tree_node &n)
    : word_{std::bit_cast<std::uint64_t>(n.image_lower[0]),
            std::bit_cast<std::uint64_t>(n.image_lower[1]),
            std::bit_cast<std::uint64_t>(n.image_upper[0]),
            std::bit_cast<std::uint64_t>(n.image_upper[1]), std::bit_cast<std::uint64_t>(n.width)},
      flags_(n.flags & image_flags), hash_(hash_of(word_, flags_)) {}

// The words are mixed side by side rather than one after the other: every test hashes its target.
std::uint64_t test_outcomes::hash_of(const std::uint64_t (&word)[5], std::uint32_t flags) {
    const std::uint64_t h = (word[0] ^ std::rotl(word[1], 23)) * 0x9e3779b97f4a7c15u +
                            (word[2] ^ std::rotl(word[3], 41)) * 0xc2b2ae3d27d4eb4fu +
                            (word[4] ^ flags) * 0x165667b19e3779f9u;
    return h ^ (h >> 31);
}

known_test test_outcomes::find(const key &k, recall_rate &rate) const {
    if (slots_ == nullptr || !rate.asks(k.hash_))
        return {};
    slot *set = &slots_[set_of(k.hash_, count_)];
    known_test found;
    for (std::size_t w = 0; w < ways && !found.known(); ++w)
        found = read(set[w], k);
    rate.count(k.hash_, found.known());
    // The test's outcome will most likely go to this set's oldest slot, whose line the other
    // cores may hold: it is asked for in writing now, and comes while the test runs.
    if (!found.known())
        prefetch_for_writing(&oldest_or_empty(set));
    return found;
}

void test_outcomes::prefetch(const key &k, const recall_rate &rate) const {
    if (slots_ == nullptr || !rate.asks(k.hash_))
        return;
    const slot *set = &slots_[set_of(k.hash_, count_)];
    for (std::size_t w = 0; w < ways; ++w)
        __builtin_prefetch(&set[w]);
}

known_test test_outcomes::read(slot &s, const key &k) {
    const std::uint32_t before = shared(s.version).load(std::memory_order_acquire);
    const std::uint32_t tag = shared(s.tag).load(std::memory_order_relaxed);
    bool same = (before & 1) == 0 && holds(s, tag, k);
    std::atomic_thread_fence(std::memory_order_acquire);
    same = same && shared(s.version).load(std::memory_order_relaxed) == before;
    return same ? known_test::from_bits(tag >> 8) : known_test{};
}

// Read without the version: a slot written meanwhile only makes the choice a worse one.
test_outcomes::slot &test_outcomes::place_in(slot *set, const key &k) {
    for (std::size_t w = 0; w < ways; ++w) {
        if (holds(set[w], shared(set[w].tag).load(std::memory_order_relaxed), k))
            return set[w];
    }
    return oldest_or_empty(set);
}

bool test_outcomes::holds(slot &s, std::uint32_t tag, const key &k) {
    bool same = tag != 0 && (tag & 0xff) == k.flags_;
    for (int i = 0; i < 5; ++i)
        same = same && shared(s.key[i]).load(std::memory_order_relaxed) == k.word_[i];
    return same;
}

test_outcomes::slot &test_outcomes::oldest_or_empty(slot *set) {
    slot *oldest = set;
    for (std::size_t w = 0; w < ways; ++w) {
        if (shared(set[w].tag).load(std::memory_order_relaxed) == 0)
            return set[w];
        if (shared(set[w].kept_at).load(std::memory_order_relaxed) <
            shared(oldest->kept_at).load(std::memory_order_relaxed)) {
            oldest = &set[w];
        }
    }
    return *oldest;
}

std::uint64_t test_outcomes::now(keep_clock &clock) {
    if (clock.next_ == clock.end_) {
        clock.next_ = clock_.fetch_add(clock_block, std::memory_order_relaxed);
        clock.end_ = clock.next_ + clock_block;
    }
    return clock.next_++;
}

// A slot being written by another thread is left to it.
bool test_outcomes::keep(const key &k, known_test outcome, const recall_rate &rate,
                         keep_clock &clock) {
    if (slots_ == nullptr || !rate.asks(k.hash_) || !outcome.known())
        return false;
    slot &s = place_in(&slots_[set_of(k.hash_, count_)], k);
    std::uint32_t version = shared(s.version).load(std::memory_order_relaxed);
    if ((version & 1) != 0 || !shared(s.version).compare_exchange_strong(
                                  version, version + 1, std::memory_order_acquire)) {
        return false;
    }
    std::atomic_thread_fence(std::memory_order_release);
    for (int i = 0; i < 5; ++i)
        shared(s.key[i]).store(k.word_[i], std::memory_order_relaxed);
    shared(s.tag).store(k.flags_ | outcome.bits() << 8, std::memory_order_relaxed);
    shared(s.kept_at).store(now(clock), std::memory_order_relaxed);
    shared(s.version).store(version + 2, std::memory_order_release);
    return true;
}

} // namespace vantrelo
