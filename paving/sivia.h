// The injectivity-degree paving: the preimage test, the paving loop and the run driver.
#pragma once

#include "expr/expression.h"
#include "interval/box.h"
#include "paving/clusters.h"
#include "paving/run_window.h"

#include <array>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>

namespace vantrelo {

// Boxes no wider than this are drawn as undecided instead of being examined.
inline constexpr double paving_epsilon = 0.001;

// Enclosures of f = (F1, F2) and of its Jacobian over b, from the formula table.
box image_box(const box &b);
box jacobian_box(const box &b);
bool is_regular(const box &jac);
box cramer_solve(const box &jac, const box &r);
// The boxes of X down to width eps whose image may meet Y, gathered into merged clusters.
tab_disjoint candidate_clusters(const box &X, const box &Y, double eps);
// The number of clusters when each provably holds exactly one preimage of every point of Y; else 0.
int proven_count(const tab_disjoint &clusters, const box &Y);
// The proven number of preimages in X of every point of Y, or 0 when nothing could be proven.
int count_preimages(const box &X, const box &Y, double eps);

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
    // Each drawn box with its degree, 1 to 4, or 0 for an undecided box, in drawing order.
    std::function<void(const box &, int)> on_drawn;
    std::function<void(const pave_progress &)> on_progress;
    // Checked between two boxes: a stopped paving leaves what it drew.
    const std::atomic<bool> *stop = nullptr;
};

// Colours the domain X in the domain frame, box by box, largest boxes first. Throws domain_refused
// before drawing anything when X cannot be bisected down to options.epsilon.
void pave(const box &X, const pave_options &options = {});

// A run refused before the paving: the message names the formula and the fault.
class run_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A run refused for its domain: a bound that is not a finite number, or bounds so large that
// neighbouring numbers there lie too far apart for bisection to reach the paving's epsilon.
class domain_refused : public run_error {
  public:
    using run_error::run_error;
};

// dF1/dx, dF1/dy, dF2/dx, dF2/dy, each simplified three times.
std::array<expression, 4> jacobian_formulas(const expression &f1, const expression &f2);

// Reads the window, blanks both frames, builds, differentiates and writes the six formulas and
// fills the formula table; returns the ordered domain. Throws run_error (domain_refused for a
// bound that is not a finite number) or arithmetic_fault. A LaTeX file that cannot be written
// does not stop the run: its name goes to the window's unwritten_files.
box prepare_run(run_window &window);
// prepare_run, then pave.
void run_sivia(run_window &window, const pave_options &options = {});

} // namespace vantrelo
