/*
 * Formats box counts, area shares and times, and keeps a progress line up to date on a terminal.
 * The two text functions hold no state; progress_line remembers when it may draw next and whether
 * a line is on the screen. show() draws and finish() erases, so whatever is printed after finish()
 * starts on an empty line.
 */
#include "cli/progress.h"

#include <charconv>

namespace vantrelo {

namespace {

constexpr double seconds_between_shows = 0.2;
// Carriage return to the line's start; the escape erases what is left of a longer line.
constexpr const char *line_start = "\r";
constexpr const char *erase_to_end = "\033[K";

// to_chars ignores the locale, so the decimal mark stays a point, and it writes no terminating
// zero, hence the string built up to result.ptr. 12.54 with one decimal gives "12.5".
std::string fixed_text(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string colour_counts_text(const std::array<long, 5> &drawn) {
    return "red " + std::to_string(drawn[1]) + ", fuchsia " + std::to_string(drawn[2]) +
           ", black " + std::to_string(drawn[3]) + ", green " + std::to_string(drawn[4]) +
           ", yellow " + std::to_string(drawn[0]);
}

std::string summary_text(const colour_tally &tally, long double domain_area, double seconds,
                         bool with_outside) {
    const auto counted = [domain_area](const char *colour, long boxes, long double area) {
        // The caller passes 0 when the domain has no known area; the share is then 0 instead of a
        // division by zero. An area of 0.5 in a domain of 4 gives 12.5.
        const long double share = domain_area > 0 ? 100 * area / domain_area : 0;
        return std::string(colour) + " " + std::to_string(boxes) + " (" +
               fixed_text(static_cast<double>(share), 1) + " %)";
    };
    std::string text;
    long total = 0;
    // Degree 0 comes last, in the order of colour_counts_text; degree 1 comes first and so takes
    // no comma.
    for (const int degree : {1, 2, 3, 4, 0}) {
        text += (degree == 1 ? "" : ", ") +
                counted(colour_names[degree], tally.drawn[degree], tally.area[degree]);
        total += tally.drawn[degree];
    }
    if (with_outside) {
        text += ", " + counted("light grey", tally.outside, tally.outside_area);
        total += tally.outside;
    }
    return text + "; " + std::to_string(total) + " boxes in " + fixed_text(seconds, 3) + " s";
}

void progress_line::show(const pave_progress &progress) {
    // The first call draws, as the limit starts at 0. After a draw at 1.0 s, a call at 1.1 s is
    // skipped and one at 1.3 s draws.
    if (progress.elapsed_seconds < next_show_seconds_) {
        return;
    }
    next_show_seconds_ = progress.elapsed_seconds + seconds_between_shows;
    terminal_ << line_start << colour_counts_text(progress.drawn) << "; waiting "
              << std::to_string(progress.waiting) << "; " << fixed_text(progress.elapsed_seconds, 1)
              << " s" << erase_to_end << std::flush;
    shown_ = true;
}

// Clearing shown_ makes a second call, such as the destructor's, write nothing.
void progress_line::finish() {
    if (shown_) {
        terminal_ << line_start << erase_to_end << std::flush;
        shown_ = false;
    }
}

} // namespace vantrelo
