// The command line of vantrelo-cli: which inputs to run and where to write the results.
#pragma once

#include "interval/eval.h"
#include "paving/figure.h"
#include "paving/pave_options.h"
#include "paving/run_window.h"

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrelo {

// A command line that cannot be run; the message says what is wrong with it.
class usage_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct cli_options {
    // What the window's Edit1 to Edit6 would hold: F1, F2, the bounds of [x], the bounds of [y].
    run_texts texts;
    double epsilon = paving_epsilon;
    paving_engine engine = paving_engine::fast;
    rounding_mode rounding = rounding_mode::nearest;
    // 0 for one thread per core.
    unsigned threads = 0;
    // 0 for the engine's defaults: no time limit, a memory bound taken from the machine.
    double max_seconds = 0;
    std::size_t max_memory_bytes = 0;
    // An empty name writes no such file; "-" as the boxes file is standard output.
    std::string png_file;
    std::string image_png_file;
    std::string boxes_file;
    // Figures: the domain paving and its image as SVG or PDF, with axes, legend and caption, at
    // the figure size; --annotate gives the PNG pictures the same at that size. The image plane
    // is [-6, 6] x [-4, 4], or the hull of the drawn boxes' images with fit_image.
    std::string svg_file;
    std::string pdf_file;
    std::string image_svg_file;
    std::string image_pdf_file;
    int figure_width = default_figure_width;
    int figure_height = default_figure_height;
    bool equal_aspect = false;
    bool annotate = false;
    bool fit_image = false;
    // The run's record as JSON: inputs, version, boxes and area per colour, time, outcome.
    std::string summary_json_file;
    // Where the six LaTeX files go; none are written when empty (--no-latex).
    std::optional<std::filesystem::path> latex_folder = std::filesystem::path(".");
    // --eval: the formula whose enclosure over [x] x [y] is printed instead of a run.
    std::optional<std::string> eval_formula;
    // --explain: the point of the domain whose drawn box is explained on standard output, as
    // JSON, instead of the summary line.
    std::optional<std::array<double, 2>> explain_point;
    bool quiet = false;
    bool help = false;
    bool version = false;

    bool boxes_on_standard_output() const { return boxes_file == "-"; }
};

extern const char *const usage_text;

// The arguments after the program name. The example (the start-up one unless --example names
// another) fills the six inputs first, wherever --example stands; --map, --f1, --f2, --x, --y,
// --epsilon and --rigorous then set what they name in command-line order, so the last one wins.
// Throws usage_error, also for a map file that cannot be read.
cli_options parse_options(const std::vector<std::string> &args);

} // namespace vantrelo
