// How a paving is carried out and what it reports while it runs.
#pragma once

#include "interval/box.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vantrelo {

// Boxes no wider than this are drawn as undecided instead of being examined.
inline constexpr double paving_epsilon = 0.001;

// The bytes of a pair of nodes of the fast engine's tree.
inline constexpr std::size_t kept_pair_bytes = 176;

// The degree on_drawn gives a box over which F1 or F2 is nowhere defined, in rigorous mode: it is
// drawn light grey and not cut further.
inline constexpr int outside_domain = -1;

// Where a paving stands: boxes drawn by degree (index 0 counts the undecided, yellow ones), and
// the boxes outside the domain of f.
struct pave_progress {
    std::array<long, 5> drawn{};
    long outside = 0;
    long waiting = 0;
    double elapsed_seconds = 0;
};

// The reference engine walks the formula trees anew for every box, one box at a time; the fast one
// keeps the domain's bisection tree and tests several boxes at once. Both draw the same boxes.
enum class paving_engine { fast, reference };

struct pave_options {
    double epsilon = paving_epsilon;
    paving_engine engine = paving_engine::fast;
    // Threads of the fast engine; 0 for one per core.
    unsigned threads = 0;
    // The most pairs of nodes the fast engine keeps in its bisection tree, kept_pair_bytes each,
    // shared out between its threads. Within that, the tree keeps as many bytes as the work list
    // takes (at least 4 MB, or a quarter of kept_pairs if less), and is dropped and made again from
    // the root when that is spent; nodes it cannot keep are made for one test and dropped. The
    // memory budget bounds them further.
    std::size_t kept_pairs = 1'000'000;
    // Bytes that the work list and the kept tree may take together; 0 for half the physical memory
    // or half the process's address space limit (ulimit -v), whichever is less, and at most 4 GB.
    // The tree takes at most half of it. A paving whose work list would
    // pass the rest stops before bisecting the box it settles, and pave throws budget_exceeded.
    std::size_t max_memory_bytes = 0;
    // Seconds a paving may run; 0 for no limit. Once they have passed, the paving stops before
    // the next box and pave throws budget_exceeded.
    double max_seconds = 0;
    // The degree of box a of the domain X; empty means the preimage test on a's image enclosure.
    // Setting it runs the reference engine.
    std::function<int(const box &X, const box &a)> degree;
    // Each drawn box with its degree, 1 to 4, 0 for an undecided box, or outside_domain, in
    // drawing order. Called
    // on the thread that paves.
    std::function<void(const box &, int)> on_drawn;
    std::function<void(const pave_progress &)> on_progress;
    // What the caller should know of a run that goes on, such as "only 3 of 32 threads could
    // start". Called on the thread that paves.
    std::function<void(const std::string &)> on_notice;
    // Checked between two boxes: a stopped paving leaves what it drew.
    const std::atomic<bool> *stop = nullptr;
    // For tests: the fast engine's helper threads past this many fail to start with
    // std::system_error, as threads do when the system refuses them (a low ulimit -v).
    std::optional<unsigned> helpers_that_start;
};

} // namespace vantrelo
