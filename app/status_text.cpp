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

std::string colour_counts(const std::array<long, 5> &drawn) {
    const char *names[5] = {"yellow", "red", "fuchsia", "black", "green"};
    std::string text;
    for (int degree : {1, 2, 3, 4, 0}) {
        if (!text.empty())
            text += ", ";
        text += std::string(names[degree]) + " " + std::to_string(drawn[degree]);
    }
    return text;
}

} // namespace

std::string status_text(run_phase phase, const pave_progress &progress,
                        const number_format &numbers, const std::string &fault,
                        const std::vector<std::string> &unwritten_files) {
    const long total = std::accumulate(progress.drawn.begin(), progress.drawn.end(), 0L);
    const double tenths = std::round(progress.elapsed_seconds * 10) / 10;
    std::string text = std::string(phase_word(phase)) + ": " + std::to_string(total) +
                       " boxes drawn (" + colour_counts(progress.drawn) + "), " +
                       std::to_string(progress.waiting) + " waiting, " + numbers.text(tenths) +
                       " s";
    if (!fault.empty())
        text += ". " + fault;
    for (std::size_t i = 0; i < unwritten_files.size(); ++i)
        text += (i == 0 ? ". Not written: " : ", ") + unwritten_files[i];
    return text;
}

} // namespace vantrelo
