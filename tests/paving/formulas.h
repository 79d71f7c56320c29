// Maps as a run builds them from their two formulas, and boxes from their bounds.
#pragma once

#include "interval/box.h"
#include "paving/map_formulas.h"

#include <string>

namespace vantrelo {

inline map_formulas map_of(const std::string &f1_text, const std::string &f2_text) {
    return differentiated_map(expression(f1_text), expression(f2_text));
}

inline box make_box(double x1, double x2, double y1, double y2) {
    box b(2, true);
    b[1] = interval(x1, x2);
    b[2] = interval(y1, y2);
    return b;
}

} // namespace vantrelo
