// The status line below the window's controls: where a run stands.
#pragma once

#include "app/number_format.h"
#include "interval/eval.h"
#include "paving/pave_options.h"

#include <string>
#include <vector>

namespace vantrelo {

enum class run_phase { paving, done, stopped, failed };

// "Paving: 120 boxes drawn (red 3, fuchsia 0, black 0, green 100, yellow 17), 56 waiting, 1.2 s";
// a failed run adds the fault's message, and a run whose LaTeX files could not all be written
// names them: ". Not written: f1.tex, df2-dx2.tex". A rigorous run says so after the phase word
// and counts its boxes outside the domain of f: "Done (rigorous rounding): ... yellow 17, light
// grey 9), ...".
std::string status_text(run_phase phase, const pave_progress &progress,
                        const number_format &numbers, const std::string &fault = "",
                        const std::vector<std::string> &unwritten_files = {},
                        rounding_mode rounding = rounding_mode::nearest);

} // namespace vantrelo
