// How a paving is carried out and what it reports while it runs.
#pragma once

#include "interval/box.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>

namespace vantrelo {

// Boxes no wider than this are drawn as undecided instead of being examined.
inline constexpr double paving_epsilon = 0.001;

// Where a paving stands: boxes drawn by degree (index 0 counts the undecided, yellow ones).
struct pave_progress {
    std::array<long, 5> drawn{};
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
    // Pairs of nodes the fast engine keeps in its bisection tree, 256 bytes each, shared out
    // between its threads; beyond them, nodes are made for one test and dropped.
    std::size_t kept_pairs = 1'000'000;
    // The degree of box a of the domain X; empty means the preimage test on a's image enclosure.
    // Setting it runs the reference engine.
    std::function<int(const box &X, const box &a)> degree;
    // Each drawn box with its degree, 1 to 4, or 0 for an undecided box, in drawing order. Called
    // on the thread that paves.
    std::function<void(const box &, int)> on_drawn;
    std::function<void(const pave_progress &)> on_progress;
    // Checked between two boxes: a stopped paving leaves what it drew.
    const std::atomic<bool> *stop = nullptr;
};

} // namespace vantrelo
