// The work list of a paving and what becomes of each box taken from it, shared by both engines.
#pragma once

#include "paving/pave.h"
#include "paving/repere.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace vantrelo {

// The memory budget of options in bytes: its own, or the machine's default for 0.
std::size_t memory_budget(const pave_options &options);
// The part of the memory budget kept for the fast engine's tree, in bytes: its kept pairs, at most
// half the budget. Both engines leave it out of the work list's part, so that they stop alike.
std::size_t tree_budget(const pave_options &options);

// The outcome of a box's preimage test found before the box is taken from the work list, in three
// bits: the degree that settle() takes. Degrees above the drawn ones, which settle() treats alike,
// are kept as the first of them: a test may prove hundreds of preimages. A test that raised a
// floating-point fault is kept as unknown: the box is tested again when it is taken, where the
// fault is raised as a test of it at that moment raises it.
class known_test {
  public:
    static constexpr unsigned bit_count = 3;

    known_test() = default;
    known_test(int degree, int faults);
    // The outcome of bits(), as known_tests packs it.
    static known_test from_bits(unsigned bits) {
        known_test k;
        k.bits_ = static_cast<std::uint8_t>(bits);
        return k;
    }

    bool known() const { return bits_ != 0; }
    int degree() const { return bits_ == 1 ? outside_domain : bits_ - degree_code_offset; }
    unsigned bits() const { return bits_; }

  private:
    // The code: 0 for unknown, then outside_domain, 0 to the last drawn degree and any above.
    static constexpr int degree_code_offset = 2;

    std::uint8_t bits_ = 0; // 0: unknown
};

// What is known of a box before it is taken: the outcomes of its test and of the tests of the
// boxes below it, three levels down, breadth first, packed into 45 bits. The box is at 0; the
// halves of the box at k are at 2k + 1 (the lower) and 2k + 2.
class known_tests {
  public:
    static constexpr int levels = 4;
    static constexpr int size = (1 << levels) - 1;
    static constexpr unsigned bit_count = size * known_test::bit_count;

    known_tests() = default;
    // The outcomes that bits() gave.
    static known_tests from_bits(std::uint64_t bits) {
        known_tests k;
        k.bits_ = bits;
        return k;
    }

    known_test at(int k) const {
        return known_test::from_bits((bits_ >> (known_test::bit_count * k)) & field_mask);
    }
    void set(int k, known_test outcome);
    // What is known of half i (0 the lower) of the box: the same, one level less deep.
    known_tests half(int i) const;
    std::uint64_t bits() const { return bits_; }

  private:
    static constexpr std::uint64_t field_mask = (1u << known_test::bit_count) - 1;
    std::uint64_t bits_ = 0;
};

// A box of the paving in 40 bytes rather than a box's 104: its two components' fields, bounds and
// flags, which give the box back bit for bit, and the outcomes of its test and of the tests below
// it where they are known.
class stored_box {
  public:
    stored_box() = default;
    // b has two components.
    explicit stored_box(const box &b, const known_tests &known = {});
    // One entry for both halves of b, both too small to test: the fast engine keeps the paving's
    // last level, which holds most of its boxes, in half the entries.
    static stored_box both_halves_of(const box &b);
    // Inline, with unpacked(): the drawing thread calls them for every box it settles.
    bool holds_both_halves() const { return (tail_ & both_halves_bit) != 0; }
    // The box, or the box whose halves it holds.
    box unpacked() const {
        box b(2, true);
        for (int i = 0; i < 2; ++i) {
            const unsigned bits = static_cast<unsigned>(tail_ >> (component_bits * i));
            interval &v = b.comps[i];
            v.lo = lo_[i];
            v.hi = hi_[i];
            v.non_degenerate = (bits & 1) != 0;
            v.empty = (bits & 2) != 0;
            v.partial = (bits & 4) != 0;
        }
        b.empty = (tail_ & box_empty_bit) != 0;
        return b;
    }
    known_test test() const { return known().at(0); }
    std::array<known_tests, 2> halves() const {
        const known_tests k = known();
        return {k.half(0), k.half(1)};
    }

  private:
    static constexpr unsigned flag_bits = 8;
    static_assert(flag_bits + known_tests::bit_count <= 64);
    // The flag bits: per component non-degenerate, empty and partial, then the box's own empty
    // flag, then whether the entry holds both halves of the box.
    static constexpr unsigned component_bits = 3;
    static constexpr std::uint8_t box_empty_bit = 1 << (2 * component_bits);
    static constexpr std::uint8_t both_halves_bit = box_empty_bit << 1;
    static_assert(both_halves_bit < (1u << flag_bits));

    static std::uint8_t component_flags(const interval &v);

    known_tests known() const { return known_tests::from_bits(tail_ >> flag_bits); }

    double lo_[2] = {0.0, 0.0};
    double hi_[2] = {0.0, 0.0};
    // The flags in the low flag_bits bits, the known outcomes above them.
    std::uint64_t tail_ = 0;
};

class paving_run {
  public:
    using work_list = std::deque<stored_box>;
    // What the memory budget counts for a box waiting in the work list: a 40-byte box in the
    // list's heap blocks, with their headers and its share of the list's map, takes 43 bytes
    // (bench_paving --benchmark_filter=work_list). The fast engine keeps besides, for the boxes of
    // the claims settled and not yet drawn, 48 bytes each: on two threads, about one waiting box
    // in sixteen.
    static constexpr std::size_t waiting_box_bytes = 56;
    // What settle() is told for a box too small to examine.
    static constexpr int undecided = -2;

    explicit paving_run(const run_inputs &inputs);

    // The list is empty or the user asked to stop.
    bool done() const { return work_.empty() || stop_requested(); }
    bool stop_requested() const { return options_.stop != nullptr && options_.stop->load(); }
    // The box at the front, taken off the list.
    box take() { return take_stored().unpacked(); }
    // The entry at the front, with what is known of its tests, taken off the list.
    stored_box take_stored();
    // Whether a box is small enough to be drawn as undecided without a test.
    bool is_small(const box &a) const { return width(a) <= options_.epsilon; }
    // Draws a proven or undecided box or one outside the domain of f, queues the halves of a box of
    // degree 0 (lower first, with what is known of their tests), drops the rest.
    // Throws budget_exceeded, before settling a, once the time budget has passed or when the
    // halves of a would take the work list past its part of the memory budget.
    void settle(const box &a, int degree, const std::array<known_tests, 2> &halves = {});
    // Settles a as settle() does for a caller that keeps the waiting boxes in lists of its own:
    // waiting counts them once a is taken, and the halves of a box of degree 0 are the caller's
    // to queue, which the checks and the progress report count.
    void settle_counted(const box &a, int degree, std::size_t waiting);
    void finish() { work_.clear(); }

  private:
    void draw(const box &a, int degree);
    void report(std::size_t waiting);
    void check_time() const;
    void check_room_for_halves(std::size_t waiting) const;
    void settle_waiting(const box &a, int degree, std::size_t waiting);

    const pave_options &options_;
    const repere &frame_;
    work_list work_;          // first in, first out
    std::size_t list_budget_; // bytes
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    pave_progress progress_;
    // The domain frame's scale, once a first box has been drawn in it.
    std::optional<frame_scale> scale_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The fast engine's loop.
void pave_fast(const run_inputs &run);

} // namespace vantrelo
