// What the command line tells about a paving: a progress line on a terminal and a summary.
#pragma once

#include "cli/colour_tally.h"
#include "paving/pave_options.h"

#include <array>
#include <ostream>
#include <string>

namespace vantrelo {

// Boxes drawn by degree, index 0 for the undecided ones: "red 3, fuchsia 0, black 0, green 1,
// yellow 12".
std::string colour_counts_text(const std::array<long, 5> &drawn);
// One line: the boxes per colour, each with its share of the domain's area ("red 3 (12.5 %)"),
// their total and the run's time in seconds; with with_outside, a rigorous run's, the boxes
// outside the domain of f too ("light grey 5 (0.1 %)") after yellow.
std::string summary_text(const colour_tally &tally, long double domain_area, double seconds,
                         bool with_outside = false);

// Rewrites one terminal line in place.
class progress_line {
  public:
    explicit progress_line(std::ostream &terminal) : terminal_(terminal) {}
    progress_line(const progress_line &) = delete;
    progress_line &operator=(const progress_line &) = delete;
    ~progress_line() { finish(); }
    // Redrawing after every box would cost more than the box itself: a few times a second only.
    void show(const pave_progress &progress);
    // Erases the line, if one was drawn.
    void finish();

  private:
    std::ostream &terminal_;
    double next_show_seconds_ = 0;
    bool shown_ = false;
};

} // namespace vantrelo
