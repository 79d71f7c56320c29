#include "paving/paving_run.h"
#include "paving/preimage.h"

#include "interval/fp_fault.h"
#include "paving/figure.h"
#include "paving/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace vantrelo {

namespace {

constexpr int max_drawn_degree = 4;

// The default memory budget is at most this.
constexpr std::size_t default_memory_cap = 4'000'000'000;

// "1.7 GB", "250.0 MB", "65.5 kB" or "900 bytes".
std::string size_text(std::size_t bytes) {
    char text[32];
    const double b = static_cast<double>(bytes);
    if (b >= 1e9)
        std::snprintf(text, sizeof text, "%.1f GB", b / 1e9);
    else if (b >= 1e6)
        std::snprintf(text, sizeof text, "%.1f MB", b / 1e6);
    else if (b >= 1e3)
        std::snprintf(text, sizeof text, "%.1f kB", b / 1e3);
    else
        std::snprintf(text, sizeof text, "%zu bytes", bytes);
    return text;
}

// The bound of c furthest from 0, or one that is not a number.
double outer_bound(const interval &c) {
    if (std::isnan(c.lower()) || std::fabs(c.lower()) > std::fabs(c.upper()))
        return c.lower();
    return c.upper();
}

// The straightforward loop: one box at a time, each test walking the formula trees anew.
void pave_reference(const run_inputs &inputs) {
    const box &X = inputs.domain;
    const pave_options &options = inputs.options;
    paving_run run(inputs);
    while (!run.done()) {
        const box a = run.take();
        if (run.is_small(a)) {
            run.settle(a, paving_run::undecided);
            continue;
        }
        fp_fault_scope scope;
        const int d =
            options.degree ? options.degree(X, a) : preimage_degree(inputs.formulas, X, a);
        // Outward rounding defines every result, infinities and empty sets included.
        if (inputs.formulas.rounding == rounding_mode::nearest)
            check_fp_faults();
        run.settle(a, d);
    }
    run.finish();
}

} // namespace

// Bisection reaches epsilon wherever neighbouring doubles lie at most epsilon / 2 apart: the
// midpoint of a wider component then falls strictly inside it. Further out, halves would come out
// as wide as their box, and the paving would cut them forever.
void check_bisectable(const box &X, double epsilon) {
    for (int k = 1; k <= X.dim; ++k) {
        const double bound = outer_bound(X[k]);
        const std::string where =
            "bound " + float_to_str(bound) + " of " + (k == 1 ? "[x]" : "[y]");
        if (!std::isfinite(bound))
            throw domain_refused(where + " is not a finite number");
        const double reach = std::fabs(bound);
        const double spacing = std::nextafter(reach, 2 * reach) - reach;
        if (!(2 * spacing <= epsilon)) {
            throw domain_refused(where + " is too large to cut boxes down to width " +
                                 float_to_str(epsilon));
        }
    }
}

std::size_t memory_budget(const pave_options &options) {
    if (options.max_memory_bytes != 0)
        return options.max_memory_bytes;
    std::size_t budget = default_memory_cap;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_bytes = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page_bytes > 0) {
        const std::size_t physical =
            static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_bytes);
        budget = std::min(budget, physical / 2);
    }
    rlimit address_space{};
    if (getrlimit(RLIMIT_AS, &address_space) == 0 && address_space.rlim_cur != RLIM_INFINITY)
        budget = std::min(budget, static_cast<std::size_t>(address_space.rlim_cur / 2));
    return budget;
}

std::size_t tree_budget(const pave_options &options) {
    const std::size_t pairs =
        std::min(options.kept_pairs, memory_budget(options) / 2 / kept_pair_bytes);
    return pairs * kept_pair_bytes;
}

known_test::known_test(int degree, int faults) {
    if (faults != 0)
        return;
    bits_ = static_cast<std::uint8_t>(
        degree == outside_domain ? 1 : std::min(degree, max_drawn_degree + 1) + degree_code_offset);
}

void known_tests::set(int k, known_test outcome) {
    const unsigned shift = known_test::bit_count * static_cast<unsigned>(k);
    bits_ = (bits_ & ~(field_mask << shift)) | (std::uint64_t{outcome.bits()} << shift);
}

// Level l of the half holds 2^l boxes, the half's part of level l + 1 below the whole box: fields
// that lie side by side, moved at once.
known_tests known_tests::half(int i) const {
    known_tests h;
    for (int first = 0, count = 1; 2 * first + 1 + 2 * count <= size;
         first = 2 * first + 1, count *= 2) {
        const int from = 2 * first + 1 + count * i;
        const unsigned width = known_test::bit_count * static_cast<unsigned>(count);
        const std::uint64_t level =
            (bits_ >> (known_test::bit_count * static_cast<unsigned>(from))) &
            ((std::uint64_t{1} << width) - 1);
        h.bits_ |= level << (known_test::bit_count * static_cast<unsigned>(first));
    }
    return h;
}

static_assert(sizeof(stored_box) == 40, "a waiting box's outcomes fit in its padding");

stored_box::stored_box(const box &b, const known_tests &known) {
    std::uint8_t flags = b.empty ? box_empty_bit : 0;
    for (int i = 0; i < 2; ++i) {
        lo_[i] = b.comps[i].lo;
        hi_[i] = b.comps[i].hi;
        flags |= static_cast<std::uint8_t>(component_flags(b.comps[i]) << (component_bits * i));
    }
    tail_ = flags | known.bits() << flag_bits;
}

stored_box stored_box::both_halves_of(const box &b) {
    stored_box s(b);
    s.tail_ |= both_halves_bit;
    return s;
}

std::uint8_t stored_box::component_flags(const interval &v) {
    return static_cast<std::uint8_t>((v.non_degenerate ? 1 : 0) | (v.empty ? 2 : 0) |
                                     (v.partial ? 4 : 0));
}

paving_run::paving_run(const run_inputs &inputs)
    : options_(inputs.options), frame_(inputs.domain_frame),
      list_budget_(memory_budget(inputs.options) - tree_budget(inputs.options)) {
    if (options_.max_seconds > 0) {
        const std::chrono::duration<double> budget(options_.max_seconds);
        deadline_ =
            start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(budget);
    }
    work_.emplace_back(inputs.domain);
}

void paving_run::check_time() const {
    if (options_.max_seconds <= 0 || std::chrono::steady_clock::now() < deadline_)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "stopped after %g s (--max-seconds)", options_.max_seconds);
    throw budget_exceeded(budget::time, text);
}

void paving_run::check_room_for_halves(std::size_t waiting) const {
    if (waiting + 2 <= list_budget_ / waiting_box_bytes)
        return;
    throw budget_exceeded(budget::memory,
                          "the work list would pass " + size_text(list_budget_) + " (of a " +
                              size_text(memory_budget(options_)) +
                              " memory budget): raise epsilon or narrow the domain");
}

stored_box paving_run::take_stored() {
    const stored_box a = work_.front();
    work_.pop_front();
    return a;
}

void paving_run::settle(const box &a, int degree, const std::array<known_tests, 2> &halves) {
    settle_waiting(a, degree, work_.size());
    if (degree != 0)
        return;
    box lower_half, upper_half;
    bisect(a, lower_half, upper_half);
    work_.emplace_back(lower_half, halves[0]);
    work_.emplace_back(upper_half, halves[1]);
    report(work_.size());
}

void paving_run::settle_counted(const box &a, int degree, std::size_t waiting) {
    settle_waiting(a, degree, waiting);
    if (degree == 0)
        report(waiting + 2);
}

// All of settling but the queueing of a box of degree 0 and its report.
void paving_run::settle_waiting(const box &a, int degree, std::size_t waiting) {
    check_time();
    if (degree == undecided) {
        draw(a, 0);
    } else if (degree == outside_domain) {
        draw(a, outside_domain);
    } else if (degree == 0) {
        check_room_for_halves(waiting);
        return;
    } else if (degree <= max_drawn_degree) {
        draw(a, degree);
    }
    report(waiting);
}

void paving_run::draw(const box &a, int degree) {
    const tcolor color = degree_color(degree);
    if (scale_) {
        // The first box has met any fault of the scale; the pixels of the others are not worked
        // out for a surface that keeps nothing.
        if (frame_.paint_box->keeps_drawing())
            draw_box(frame_, *scale_, a, color, color, bsSolid);
    } else {
        // The first box meets any fault of the frame's scale, as every box would.
        draw_box(frame_, a, color, color, bsSolid);
        if (frame_.paint_box != nullptr && !a.empty)
            scale_ = scale_of(frame_);
    }
    if (degree == outside_domain)
        ++progress_.outside;
    else
        ++progress_.drawn[degree];
    if (options_.on_drawn)
        options_.on_drawn(a, degree);
}

void paving_run::report(std::size_t waiting) {
    if (!options_.on_progress)
        return;
    progress_.waiting = static_cast<long>(waiting);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    progress_.elapsed_seconds = elapsed.count();
    options_.on_progress(progress_);
}

void pave(const run_inputs &run) {
    check_bisectable(run.domain, run.options.epsilon);
    if (run.options.engine == paving_engine::reference || run.options.degree) {
        pave_reference(run);
    } else {
        pave_fast(run);
    }
}

void pave(const map_formulas &f, const box &X, const pave_options &options) {
    run_inputs run;
    run.domain = X;
    run.formulas = f;
    run.options = options;
    pave(run);
}

} // namespace vantrelo
