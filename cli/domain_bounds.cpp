/*
 * Reads the four bound texts of a run as numbers and derives the domain's area from them.
 */
#include "cli/summary_json.h"

#include "paving/run_driver.h"
#include "paving/run_error.h"

#include <algorithm>
#include <cmath>

namespace vantrelo {

std::array<std::optional<double>, 4> domain_bounds(const run_texts &t) {
    std::array<std::optional<double>, 4> values;
    const std::string *texts[] = {&t.x_lower, &t.x_upper, &t.y_lower, &t.y_upper};
    for (std::size_t k = 0; k < values.size(); ++k) {
        try {
            // An unreadable text throws before the assignment, so its slot stays empty and the
            // others are still read.
            values[k] = read_bound(*texts[k], "bound");
        } catch (const run_error &) {
        }
    }
    return values;
}

std::optional<long double> domain_area(const run_texts &texts) {
    const std::array<std::optional<double>, 4> v = domain_bounds(texts);
    if (std::find(v.begin(), v.end(), std::nullopt) != v.end())
        return std::nullopt;
    // fabs lets either bound come first: x from 3 to -1 and y from 0 to 2 give 4 * 2 = 8.
    return std::fabs(static_cast<long double>(*v[1]) - *v[0]) *
           std::fabs(static_cast<long double>(*v[3]) - *v[2]);
}

} // namespace vantrelo
