#include "run_state.h"
#include "sivia.h"

#include "fp_fault.h"

#include <chrono>
#include <list>

namespace {

constexpr int max_drawn_degree = 4;

tcolor degree_color(int degree) {
    switch (degree) {
    case 1:
        return clRed;
    case 2:
        return clFuchsia;
    case 3:
        return clBlack;
    case 4:
        return clGreen;
    default:
        return clYellow;
    }
}

int preimage_degree(const box &X, const box &a) {
    const double eps = width(a);
    const box Y = image_box(a);
    return count_preimages(X, Y, eps);
}

class paving_run {
  public:
    paving_run(const box &X, const pave_options &options) : X_(X), options_(options) {
        work_.push_back(X);
    }

    void run() {
        while (!work_.empty() && !stop_requested()) {
            const box a = std::move(work_.front());
            work_.pop_front();
            classify(a);
            report();
        }
        work_.clear();
    }

  private:
    const box &X_;
    const pave_options &options_;
    std::list<box> work_;
    pave_progress progress_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

    bool stop_requested() const { return options_.stop != nullptr && options_.stop->load(); }

    // One box: decided boxes are drawn, undecided ones bisected, degrees above 4 dropped.
    void classify(const box &a) {
        if (width(a) <= options_.epsilon) {
            draw(a, 0);
            return;
        }
        fp_fault_scope scope;
        const int d = options_.degree ? options_.degree(X_, a) : preimage_degree(X_, a);
        check_fp_faults();
        if (d == 0) {
            box lower_half, upper_half;
            bisect(a, lower_half, upper_half);
            work_.push_back(std::move(lower_half));
            work_.push_back(std::move(upper_half));
        } else if (d <= max_drawn_degree) {
            draw(a, d);
        }
    }

    void draw(const box &a, int degree) {
        const tcolor color = degree_color(degree);
        draw_box(domain_frame, a, color, color, bsSolid);
        ++progress_.drawn[degree];
        if (options_.on_drawn)
            options_.on_drawn(a, degree);
    }

    void report() {
        if (!options_.on_progress)
            return;
        progress_.waiting = static_cast<long>(work_.size());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        progress_.elapsed_seconds = elapsed.count();
        options_.on_progress(progress_);
    }
};

} // namespace

void pave(const box &X, const pave_options &options) { paving_run(X, options).run(); }
