// The faults that refuse a run before or as its paving starts.
#pragma once

#include <stdexcept>

namespace vantrelo {

// A run refused before the paving: the message names the formula and the fault.
class run_error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A run refused for its domain: a bound that is not a finite number, or bounds so large that
// neighbouring numbers there lie too far apart for bisection to reach the paving's epsilon.
class domain_refused : public run_error {
  public:
    using run_error::run_error;
};

} // namespace vantrelo
