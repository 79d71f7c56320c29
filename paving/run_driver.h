// The run driver: from what the window holds to the value a paving reads.
#pragma once

#include "paving/pave.h"
#include "paving/run_window.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrelo {

// The LaTeX files of a run, in the order of the formula table: F1, F2, dF1/dx, dF1/dy, dF2/dx,
// dF2/dy.
inline constexpr const char *latex_file_names[6] = {"f1.tex",      "f2.tex",      "df1-dx1.tex",
                                                    "df1-dx2.tex", "df2-dx1.tex", "df2-dx2.tex"};

// What a run is told besides the window's texts.
struct run_settings {
    pave_options options;
    // How the run's enclosures are computed: the formula language's rounding to nearest, or
    // outward.
    rounding_mode rounding = rounding_mode::nearest;
    // Where the six LaTeX files are written; none are when empty.
    std::optional<std::filesystem::path> latex_folder = std::filesystem::path(".");
    // Where the parser's messages on F1 and F2 go; nowhere when empty.
    message_sink parser_messages;
};

struct prepared_run {
    run_inputs inputs;
    // The LaTeX files that could not be written whole, in the order written.
    std::vector<std::string> unwritten_files;
};

// A text in double quotes for a message, a long one cut after 60 characters.
std::string quoted(const std::string &text);
// The formula text as the run reads it; throws run_error naming label ("F1") and the fault.
expression checked_formula(const std::string &label, const std::string &text,
                           const message_sink &messages);
// A bound field's text as the run reads it: a whole number text, blanks around it allowed.
// Throws domain_refused naming field ("lower bound of [x]") and the text.
double read_bound(const std::string &text, const char *field);

// Reads the window's texts, blanks both planes, builds, differentiates and writes the six
// formulas, if the settings name a folder for them. Throws run_error (domain_refused for a bound
// that is not a finite number) or arithmetic_fault. A LaTeX file that cannot be written does not
// stop the run: it is named in unwritten_files.
prepared_run prepare_run(run_window &window, const run_settings &settings = {});
// prepare_run, then pave; returns the unwritten files.
std::vector<std::string> run_sivia(run_window &window, const run_settings &settings = {});

} // namespace vantrelo
