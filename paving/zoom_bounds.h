// The bounds of a zoom: a rectangle of pixels dragged over the domain's picture, read as the
// mouse probe reads pixels, each side written with the fewest digits that stay in its pixels.
#pragma once

#include <optional>

namespace vantrelo {

// One axis of a paint box as the probe maps it: pixel 0 at first, pixel count - 1 at last.
struct pixel_axis {
    double first;
    double last;
    int count;

    // The world coordinate of a pixel, or of a point between two (a pixel's edge at +-0.5).
    double at(double pixel) const { return first + pixel / (count - 1) * (last - first); }
};

struct zoomed_bounds {
    double lower;
    double upper;
};

// The side of a zoom from pixel a to pixel b, in either order: the lower bound is the shortest
// decimal within half a pixel of the lower end, the upper one within half a pixel of the other.
// Neither reaches the edge toward the other, which neighbouring pixels share, so lower < upper.
// No zoom (nullopt) when a and b are the same pixel or the axis spans nothing.
std::optional<zoomed_bounds> zoomed_side(const pixel_axis &axis, int a, int b);

} // namespace vantrelo
