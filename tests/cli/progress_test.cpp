/*
 * Checks the two texts that tell a user how a paving goes. Boxes are added to a colour_tally, from
 * which summary_text makes the closing line, and progress_line redraws one terminal line from
 * pave_progress snapshots. The snapshots carry their own elapsed time, so the tests need no
 * waiting.
 */
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace vantrelo {

namespace {

// The components of a box are numbered from 1: x, then y.
box make_box(double x_lo, double x_hi, double y_lo, double y_hi) {
    box b(2, true);
    b[1] = interval(x_lo, x_hi);
    b[2] = interval(y_lo, y_hi);
    return b;
}

struct drawn_box {
    box b;
    int degree;
};

struct summary_case {
    std::vector<drawn_box> drawn;
    long double domain_area;
    double seconds;
    bool with_outside;
    std::string text;
};

// Over [0, 4] x [0, 1] unless the domain's area says otherwise.
const summary_case summary_cases[] = {
    {{{make_box(0, 2, 0, 1), 1},
      {make_box(2, 3, 0, 1), 4},
      {make_box(3, 3.5, 0, 0.5), 0},
      {make_box(3.5, 4, 0, 0.5), 0},
      {make_box(3, 3.5, 0.5, 1), 0},
      {make_box(3.5, 4, 0.5, 1), 0}},
     4,
     1.23456,
     false,
     "red 1 (50.0 %), fuchsia 0 (0.0 %), black 0 (0.0 %), green 1 (25.0 %), yellow 4 (25.0 %); "
     "6 boxes in 1.235 s"},
    {{{make_box(0, 1, 0, 1), 2}, {make_box(1, 3, 0, 1), 3}, {make_box(3, 3, 0, 1), 3}},
     3,
     0.5,
     false,
     "red 0 (0.0 %), fuchsia 1 (33.3 %), black 2 (66.7 %), green 0 (0.0 %), yellow 0 (0.0 %); "
     "3 boxes in 0.500 s"},
    {{{make_box(0, 3.996, 0, 1), 1}, {make_box(3.996, 4, 0, 1), outside_domain}},
     4,
     0.25,
     true,
     "red 1 (99.9 %), fuchsia 0 (0.0 %), black 0 (0.0 %), green 0 (0.0 %), yellow 0 (0.0 %), "
     "light grey 1 (0.1 %); 2 boxes in 0.250 s"},
};

// In the first case red covers 2 of 4, or 50.0 %, and four yellow boxes of 0.25 make 25.0 %. In
// the second the box of zero width raises black to 2 boxes but adds no area.
TEST(summary_text, counts_boxes_and_their_share_of_the_area_per_colour) {
    for (const summary_case &c : summary_cases) {
        SCOPED_TRACE(c.text);
        colour_tally tally;
        for (const drawn_box &d : c.drawn)
            tally.add(d.b, d.degree);
        EXPECT_EQ(summary_text(tally, c.domain_area, c.seconds, c.with_outside), c.text);
    }
}

pave_progress progress_at(double seconds, long red) {
    pave_progress p;
    p.drawn[1] = red;
    p.waiting = 7;
    p.elapsed_seconds = seconds;
    return p;
}

TEST(progress_line, redraws_a_few_times_a_second_and_erases_itself) {
    std::ostringstream terminal;
    {
        // The scope ends before the check because the destructor writes the final erasing
        // sequence.
        progress_line line(terminal);
        line.show(progress_at(0.0, 1));
        // Comes 0.1 s after the line before it, too soon, so "red 2" is not drawn.
        line.show(progress_at(0.1, 2));
        line.show(progress_at(0.25, 3));
    }
    EXPECT_EQ(terminal.str(),
              "\rred 1, fuchsia 0, black 0, green 0, yellow 0; waiting 7; 0.0 s\033[K"
              "\rred 3, fuchsia 0, black 0, green 0, yellow 0; waiting 7; 0.2 s\033[K"
              "\r\033[K");
}

TEST(progress_line, never_shown_leaves_the_terminal_alone) {
    std::ostringstream terminal;
    // With nothing drawn there is nothing to erase, so not even the erasing sequence is written.
    progress_line(terminal).finish();
    EXPECT_EQ(terminal.str(), "");
}

} // namespace

} // namespace vantrelo
