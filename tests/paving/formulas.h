// Fills the formula table with f = (F1, F2) and its Jacobian, as a run does.
#pragma once

#include "paving/run_state.h"
#include "paving/sivia.h"

#include <string>

namespace vantrelo {

inline void set_formulas(const std::string &f1_text, const std::string &f2_text) {
    const expression f1(f1_text);
    const expression f2(f2_text);
    const std::array<expression, 4> d = jacobian_formulas(f1, f2);
    formula_table = {f1, f2, d[0], d[1], d[2], d[3]};
}

inline box make_box(double x1, double x2, double y1, double y2) {
    box b(2, true);
    b[1] = interval(x1, x2);
    b[2] = interval(y1, y2);
    return b;
}

} // namespace vantrelo
