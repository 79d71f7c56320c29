// The outputs of the command line that need Qt (PNG pictures, SVG and PDF figures, the JSON
// documents) come from a module of their own, vantrelo-cli-qt.so, loaded only when a run asks for
// one of them: Qt's libraries take longer to load than a short run takes to pave.
//
// Both sides are built from the same sources, and the module is refused unless it was built with
// the program's version and this table's layout.
#pragma once

#include "cli/options.h"
#include "cli/summary_json.h"
#include "paving/figure.h"
#include "paving/raster_canvas.h"
#include "paving/run_inputs.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace vantrelo {

// What a function of the module gives: the bytes of a file or a document, or why there are none.
// No exception crosses from the module into the program.
struct qt_output {
    enum class status { done, failed, refused, unexplained };
    status outcome = status::done;
    std::string text; // the bytes when done, the message otherwise
};

struct qt_outputs_table {
    std::size_t size = sizeof(qt_outputs_table);
    const char *version = nullptr;
    qt_output (*png)(const raster_canvas &picture) = nullptr;
    qt_output (*figure_file)(const figure &f, figure_format format) = nullptr;
    qt_output (*summary_json)(const cli_options &options, const run_record &record) = nullptr;
    qt_output (*explanation_json)(const run_inputs &run, const std::vector<figure_box> &boxes,
                                  const std::array<double, 2> &point) = nullptr;
};

// The module's one exported function, by this name.
inline constexpr const char *qt_outputs_entry = "vantrelo_cli_qt_outputs";
inline constexpr const char *qt_outputs_file = "vantrelo-cli-qt.so";

// Loads the module now if the options ask for an output it makes, so that a run that could not
// write them fails before it starts. Throws std::runtime_error.
void load_qt_outputs_for(const cli_options &options);

// The program's side, which loads the module at the first call. Each throws what the same output
// made in the program would throw: std::runtime_error with the module's message (or the reason it
// cannot be loaded), run_error for a refusal, point_unexplained.
std::string png_bytes(const raster_canvas &picture);
std::string figure_bytes(const figure &f, figure_format format);

} // namespace vantrelo
