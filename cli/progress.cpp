#include "cli/progress.h"

#include <charconv>
#include <numeric>

namespace vantrelo {

namespace {

constexpr double seconds_between_shows = 0.2;
// Carriage return to the line's start; the escape erases what is left of a longer line.
constexpr const char *line_start = "\r";
constexpr const char *erase_to_end = "\033[K";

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

std::string summary_text(const std::array<long, 5> &drawn, double seconds,
                         std::optional<long> outside) {
    const long total = std::accumulate(drawn.begin(), drawn.end(), 0L) + outside.value_or(0);
    const std::string grey = outside ? ", light grey " + std::to_string(*outside) : "";
    return colour_counts_text(drawn) + grey + "; " + std::to_string(total) + " boxes in " +
           fixed_text(seconds, 3) + " s";
}

void progress_line::show(const pave_progress &progress) {
    if (progress.elapsed_seconds < next_show_seconds_) {
        return;
    }
    next_show_seconds_ = progress.elapsed_seconds + seconds_between_shows;
    terminal_ << line_start << colour_counts_text(progress.drawn) << "; waiting "
              << std::to_string(progress.waiting) << "; " << fixed_text(progress.elapsed_seconds, 1)
              << " s" << erase_to_end << std::flush;
    shown_ = true;
}

void progress_line::finish() {
    if (shown_) {
        terminal_ << line_start << erase_to_end << std::flush;
        shown_ = false;
    }
}

} // namespace vantrelo
