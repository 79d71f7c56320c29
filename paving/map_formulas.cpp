/*
 * Differentiates a map's two formulas by x and y, and lists all six.
 */
#include "paving/map_formulas.h"

namespace vantrelo {

std::vector<expression> map_formulas::table() const {
    return {f1, f2, df1_dx, df1_dy, df2_dx, df2_dy};
}

map_formulas differentiated_map(const expression &f1, const expression &f2) {
    map_formulas map{
        f1, f2, f1.derivative('x'), f1.derivative('y'), f2.derivative('x'), f2.derivative('y')};
    // Simplifies the derivatives in place; F1 and F2 stay as given.
    for (int pass = 0; pass < 3; ++pass) {
        for (expression *d : {&map.df1_dx, &map.df1_dy, &map.df2_dx, &map.df2_dy})
            d->simplify();
    }
    // rounding is still the default, nearest: another mode must be set on the result.
    return map;
}

} // namespace vantrelo
