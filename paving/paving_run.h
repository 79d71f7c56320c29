// The work list of a paving and what becomes of each box taken from it, shared by both engines.
#pragma once

#include "paving/pave.h"
#include "paving/repere.h"

#include <chrono>
#include <deque>
#include <optional>

namespace vantrelo {

class paving_run {
  public:
    // What settle() is told for a box too small to examine.
    static constexpr int undecided = -1;

    explicit paving_run(const run_inputs &inputs);

    // The list is empty or the user asked to stop.
    bool done() const { return work_.empty() || stop_requested(); }
    bool stop_requested() const { return options_.stop != nullptr && options_.stop->load(); }
    // The box at the front of the list, taken off it.
    box take();
    std::size_t waiting() const { return work_.size(); }
    // Boxes taken from the list but not yet settled, counted as waiting in the progress reports.
    void hold(std::size_t taken) { taken_ = taken; }
    // Whether a box is small enough to be drawn as undecided without a test.
    bool is_small(const box &a) const { return width(a) <= options_.epsilon; }
    // Draws a proven or undecided box, queues the halves of a box of degree 0, drops the rest.
    void settle(const box &a, int degree);
    void finish() { work_.clear(); }

  private:
    void draw(const box &a, int degree);
    void report();

    const pave_options &options_;
    const repere &frame_;
    std::deque<box> work_; // first in, first out
    std::size_t taken_ = 0;
    pave_progress progress_;
    // The domain frame's scale, once a first box has been drawn in it.
    std::optional<frame_scale> scale_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The fast engine's loop.
void pave_fast(const run_inputs &run);

} // namespace vantrelo
