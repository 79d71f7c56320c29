#include "cli/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vantrelo {

namespace {

TEST(summary_text, counts_boxes_per_colour_and_in_all) {
    EXPECT_EQ(summary_text({12, 3, 0, 1, 5}, 1.23456),
              "red 3, fuchsia 0, black 1, green 5, yellow 12; 21 boxes in 1.235 s");
    EXPECT_EQ(summary_text({12, 3, 0, 1, 5}, 0.5, 4),
              "red 3, fuchsia 0, black 1, green 5, yellow 12, light grey 4; 25 boxes in 0.500 s");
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
        progress_line line(terminal);
        line.show(progress_at(0.0, 1));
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
    progress_line(terminal).finish();
    EXPECT_EQ(terminal.str(), "");
}

} // namespace

} // namespace vantrelo
