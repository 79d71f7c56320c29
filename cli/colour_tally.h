// The boxes and the area a paving draws in each colour.
#pragma once

#include "interval/box.h"
#include "paving/pave_options.h"

#include <array>

namespace vantrelo {

// The colour of each degree, index 0 for undecided boxes; the boxes outside the domain of f are
// light grey.
inline constexpr const char *colour_names[5] = {"yellow", "red", "fuchsia", "black", "green"};

// The colour of the boxes of a degree: colour_names, or "light grey" outside the domain of f.
inline const char *colour_name(int degree) {
    return degree == outside_domain ? "light grey" : colour_names[degree];
}

struct colour_tally {
    // By degree, index 0 for the undecided boxes, as in pave_progress; then the boxes outside the
    // domain of f.
    std::array<long, 5> drawn{};
    long outside = 0;
    // Widths times heights summed in long double, whose 64-bit mantissa keeps the rounding of
    // millions of additions far below what a share shows.
    std::array<long double, 5> area{};
    long double outside_area = 0;

    // A box as on_drawn gives it.
    void add(const box &b, int degree) {
        const long double width = static_cast<long double>(b[1].upper()) - b[1].lower();
        const long double height = static_cast<long double>(b[2].upper()) - b[2].lower();
        if (degree == outside_domain) {
            ++outside;
            outside_area += width * height;
        } else {
            ++drawn[degree];
            area[degree] += width * height;
        }
    }
};

} // namespace vantrelo
