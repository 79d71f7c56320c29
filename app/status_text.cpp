/*
 * Composes the status line from a run's counters, reading nothing but its arguments. status_text
 * joins the phase word, the total, the list from colour_counts, the waiting boxes and the time,
 * then appends a fault and unwritten files if there are some.
 */
#include "app/status_text.h"

#include <cmath>
#include <numeric>

namespace vantrelo {

namespace {

const char *phase_word(run_phase phase) {
    switch (phase) {
    case run_phase::paving:
        return "Paving";
    case run_phase::done:
        return "Done";
    case run_phase::stopped:
        return "Stopped";
    case run_phase::failed:
        return "Failed";
    }
    return "";
}

std::string colour_counts(const pave_progress &progress, bool rigorous) {
    const char *names[5] = {"yellow", "red", "fuchsia", "black", "green"};
    std::string text;
    // Index 0 counts the undecided boxes, so yellow is listed last, after degrees 1 to 4.
    for (int degree : {1, 2, 3, 4, 0}) {
        if (!text.empty())
            text += ", ";
        text += std::string(names[degree]) + " " + std::to_string(progress.drawn[degree]);
    }
    // Only rigorous runs can leave the domain of f; the default text stays as it always was.
    if (rigorous)
        text += ", light grey " + std::to_string(progress.outside);
    return text;
}

} // namespace

std::string status_text(run_phase phase, const pave_progress &progress,
                        const number_format &numbers, const std::string &fault,
                        const std::vector<std::string> &unwritten_files, rounding_mode rounding) {
    const bool rigorous = rounding == rounding_mode::rigorous;
    // The boxes outside the domain seed the sum: drawn counts 17, 3, 0, 0, 100 and 9 outside give
    // 129.
    const long total =
        std::accumulate(progress.drawn.begin(), progress.drawn.end(), progress.outside);
    // Rounds to a tenth of a second: 1.24 becomes 12.4, then 12, then 1.2.
    const double tenths = std::round(progress.elapsed_seconds * 10) / 10;
    std::string text =
        std::string(phase_word(phase)) + (rigorous ? " (rigorous rounding)" : "") + ": " +
        std::to_string(total) + " boxes drawn (" + colour_counts(progress, rigorous) + "), " +
        std::to_string(progress.waiting) + " waiting, " + numbers.text(tenths) + " s";
    // The phase is not consulted: a non-empty fault is shown in each phase.
    if (!fault.empty())
        text += ". " + fault;
    for (std::size_t i = 0; i < unwritten_files.size(); ++i)
        text += (i == 0 ? ". Not written: " : ", ") + unwritten_files[i];
    return text;
}

} // namespace vantrelo
