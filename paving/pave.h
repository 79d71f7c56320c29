// The paving loop: colours the domain box by box with the degree that each box's test proves.
#pragma once

#include "paving/run_error.h"
#include "paving/run_inputs.h"

#include <string>

namespace vantrelo {

// The budgets of pave_options that can stop a paving.
enum class budget { time, memory };

// A paving stopped for its memory or time budget (pave_options), after drawing what it drew; the
// message says which and what to change.
class budget_exceeded : public run_error {
  public:
    budget_exceeded(budget which, const std::string &message) : run_error(message), which_(which) {}
    budget which() const { return which_; }

  private:
    budget which_;
};

// Colours run.domain in run.domain_frame, box by box, largest boxes first, with the formulas and
// options of run. Throws domain_refused before drawing anything when the domain cannot be bisected
// down to the options' epsilon, budget_exceeded when the paving passes a budget of the options.
void pave(const run_inputs &run);

// Throws domain_refused when X cannot be bisected down to width epsilon: where neighbouring doubles
// lie more than epsilon / 2 apart, halves would come out as wide as their box.
void check_bisectable(const box &X, double epsilon);

// The domain box X of a run with no frame to draw in, paving with f and options: what tests and
// batch callers use when only the drawn boxes matter.
void pave(const map_formulas &f, const box &X, const pave_options &options = {});

} // namespace vantrelo
