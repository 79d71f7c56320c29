// The six formulas of a map of the plane: f = (F1, F2) and its Jacobian, as a run paves them.
#pragma once

#include "expr/expression.h"
#include "interval/eval.h"

#include <vector>

namespace vantrelo {

struct map_formulas {
    expression f1, f2;
    expression df1_dx, df1_dy, df2_dx, df2_dy;
    // How every enclosure of these formulas and the proof's steps on them are computed.
    rounding_mode rounding = rounding_mode::nearest;

    // F1, F2, dF1/dx, dF1/dy, dF2/dx, dF2/dy: the order of the formula table.
    std::vector<expression> table() const;
};

// F1 and F2 with their four derivatives, each simplified three times.
map_formulas differentiated_map(const expression &f1, const expression &f2);

} // namespace vantrelo
