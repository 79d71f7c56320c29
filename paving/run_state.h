// The globals through which a run hands its formulas and drawing surfaces to the paving and the
// mouse probe.
#pragma once

#include "expr/expression.h"
#include "paving/repere.h"

#include <vector>

namespace vantrelo {

// F1, F2, dF1/dx, dF1/dy, dF2/dx, dF2/dy of the last run, or nothing.
extern std::vector<expression> formula_table;
extern repere domain_frame;
extern repere image_frame;

} // namespace vantrelo
