// --explain: the drawn box that holds a point of the domain, and why it has its colour, as a JSON
// document.
#pragma once

#include "paving/figure.h"
#include "paving/run_inputs.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrelo {

// No drawn box holds the point, although the domain does: boxes of 5 or more preimages are not
// drawn.
class point_unexplained : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws run_error when the point lies outside the domain that the texts' bounds give, so that
// the run is refused before it writes anything; bounds that are not numbers are left to the run.
void check_explained_point(const std::array<double, 2> &point, const run_texts &texts);

// The document, indented, for the box of boxes (a run's drawn boxes, in drawing order) that holds
// point, with the preimage test of that box retold over run's domain and formulas. Throws
// run_error when the point lies outside the domain, point_unexplained when it lies on no drawn
// box.
std::string explanation_json_text(const run_inputs &run, const std::vector<figure_box> &boxes,
                                  const std::array<double, 2> &point);
// The Qt module's own, which explanation_json_text calls (qt_outputs.h).
std::string explanation_json_document(const run_inputs &run, const std::vector<figure_box> &boxes,
                                      const std::array<double, 2> &point);

// Throws run_error when the point lies outside X.
void check_point_in_domain(const std::array<double, 2> &point, const box &X);
// The point as the messages write it: "(x, y)".
std::string point_text(const std::array<double, 2> &point);

} // namespace vantrelo
