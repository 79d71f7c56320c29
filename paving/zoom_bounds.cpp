/*
 * Two pixels become a pair of short decimal bounds: each pixel is widened to its edges in world
 * coordinates, and a decimal is sought within them.
 */
#include "paving/zoom_bounds.h"

#include "paving/short_number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrelo {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

struct pixel_span {
    double centre;
    double lo;
    double hi;
};

pixel_span span_of(const pixel_axis &axis, int pixel) {
    // An axis may run downwards, which swaps the edges.
    const double below = axis.at(pixel - 0.5);
    const double above = axis.at(pixel + 0.5);
    return {axis.at(pixel), std::min(below, above), std::max(below, above)};
}

} // namespace

std::optional<zoomed_bounds> zoomed_side(const pixel_axis &axis, int a, int b) {
    if (a == b)
        return std::nullopt;
    pixel_span low = span_of(axis, a);
    pixel_span high = span_of(axis, b);
    if (low.centre > high.centre)
        std::swap(low, high);
    // With first 0, last 10 and count 11, pixels 3 and 4 share the edge 3.5, which both searches
    // leave out.
    const double lower = shortest_decimal(low.centre, low.lo, std::nextafter(low.hi, -infinity));
    const double upper = shortest_decimal(high.centre, std::nextafter(high.lo, infinity), high.hi);
    // Negated so that a NaN bound is refused too.
    if (!(lower < upper))
        return std::nullopt;
    return zoomed_bounds{lower, upper};
}

} // namespace vantrelo
