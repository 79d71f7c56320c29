// The interval calculator: the enclosure of one formula over a box, as a run would compute it.
#pragma once

#include "interval/eval.h"
#include "interval/interval.h"

#include <string>

namespace vantrelo {

// The enclosure of formula over [x_lower, x_upper] x [y_lower, y_upper]; the texts are read as a
// run reads its formula and bounds, and a box may be a point. Throws run_error (domain_refused for
// the bounds) or, rounding to nearest, arithmetic_fault.
interval calculate(const std::string &formula, const std::string &x_lower,
                   const std::string &x_upper, const std::string &y_lower,
                   const std::string &y_upper, rounding_mode mode);

// "LO HI" with %.17g in the C locale, "-inf" and "inf" for unbounded ends, "empty" for the empty
// set.
std::string enclosure_text(const interval &v);

} // namespace vantrelo
