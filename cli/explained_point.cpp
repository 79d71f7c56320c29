/*
 * Checks that the point of --explain lies in the domain, and words the point and the domain for
 * messages.
 */
#include "cli/explain_json.h"
#include "cli/summary_json.h"
#include "paving/number_text.h"
#include "paving/run_error.h"

#include <algorithm>

namespace vantrelo {

namespace {

std::string domain_text(const box &X) {
    return "[" + float_to_str(X[1].lower()) + ", " + float_to_str(X[1].upper()) + "] x [" +
           float_to_str(X[2].lower()) + ", " + float_to_str(X[2].upper()) + "]";
}

} // namespace

std::string point_text(const std::array<double, 2> &point) {
    return "(" + float_to_str(point[0]) + ", " + float_to_str(point[1]) + ")";
}

// Both coordinates must lie in their intervals; x is component 1 of the box, y component 2.
void check_point_in_domain(const std::array<double, 2> &point, const box &X) {
    if (!contains(X[1], point[0]) || !contains(X[2], point[1]))
        throw run_error("the point " + point_text(point) +
                        " of --explain lies outside the domain " + domain_text(X));
}

void check_explained_point(const std::array<double, 2> &point, const run_texts &texts) {
    const std::array<std::optional<double>, 4> v = domain_bounds(texts);
    if (std::find(v.begin(), v.end(), std::nullopt) != v.end())
        return;
    box X(2, true);
    // The bounds may come in either order: --x 2 -2 gives [-2, 2], so the point is tested against
    // an interval whose lower end comes first.
    X[1] = interval(std::min(*v[0], *v[1]), std::max(*v[0], *v[1]));
    X[2] = interval(std::min(*v[2], *v[3]), std::max(*v[2], *v[3]));
    check_point_in_domain(point, X);
}

} // namespace vantrelo
