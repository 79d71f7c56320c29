// The record of a run as a JSON document (--summary-json): what was asked, by which program, and
// what came of it.
#pragma once

#include "cli/colour_tally.h"
#include "cli/options.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vantrelo {

// How a run ended: paved whole, stopped by a signal, stopped by --max-seconds or --max-memory, or
// refused or faulted.
enum class run_outcome { done, stopped, time_limit, memory_limit, failed };

struct run_record {
    colour_tally tally;
    double seconds = 0;
    run_outcome outcome = run_outcome::done;
    // What stopped or refused the run; empty when it was done.
    std::string message;
    std::vector<std::string> unwritten_files;
};

// The bounds of [x] and [y] as a run reads them, in the order x_lower, x_upper, y_lower, y_upper;
// nothing for a text that is not a finite number.
std::array<std::optional<double>, 4> domain_bounds(const run_texts &texts);
// The area of [x] x [y], or nothing when a bound is not a number.
std::optional<long double> domain_area(const run_texts &texts);

// The document, indented, in UTF-8. Bounds come as numbers and as typed; a bound that is not a
// number, and the domain's area then, are null. Shares are of the domain's area, from 0 to 1.
// Made by the Qt module (qt_outputs.h), which loads at the first call.
std::string summary_json_text(const cli_options &options, const run_record &record);
// The module's own, which summary_json_text calls.
std::string summary_json_document(const cli_options &options, const run_record &record);

} // namespace vantrelo
