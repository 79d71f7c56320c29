// The paving of the Python module: a run through the run driver, as the command line makes it.
#pragma once

#include "paving/run_window.h"

#include <pybind11/pybind11.h>

#include <string>

namespace vantrelo {

// _pave: the drawn boxes, their degrees and the tally of a run.
void bind_paving(pybind11::module_ &m);

// A bound given as a str is its text; a number is written as the shortest text that reads back
// as the same double.
std::string bound_text(const pybind11::handle &bound);
// The six texts of a run; throws ValueError unless x and y are (lower, upper) pairs.
run_texts run_texts_of(const std::string &f1, const std::string &f2, const pybind11::tuple &x,
                       const pybind11::tuple &y);

} // namespace vantrelo
