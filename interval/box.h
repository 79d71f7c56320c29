// Axis-aligned boxes: products of intervals numbered from 1, with an empty flag of their own.
#pragma once

#include "interval/interval.h"

#include <algorithm>
#include <array>

namespace vantrelo {

// Copies move every component field by field, as interval assignment does: a copied box keeps
// non-degenerate components whose bounds have met, as bisect can leave them.
//
// The components are stored in the box itself: the system's boxes have 2 components (x and y, or
// F1 and F2) or 4 (the Jacobian), and the paving makes millions of them.
class box {
  public:
    static constexpr int max_dim = 4;

    std::array<interval, max_dim> comps; // the first dim are the components
    bool empty = true;
    int dim = 1;

    // One point-0 component, flagged empty.
    box() = default;
    // n default components with non_degenerate set to wide; not flagged empty. n lies in 1 to
    // max_dim, or std::length_error is thrown.
    box(int n, bool wide) : empty(false), dim(n) {
        if (n < 1 || n > max_dim)
            refuse_dimension();
        for (int i = 0; i < n; ++i)
            comps[i].non_degenerate = wide;
    }
    // Component assignment, not copy construction: the fields are copied as they are. Inline, as
    // the paving makes millions of boxes.
    box(const box &other) : empty(other.empty), dim(other.dim) {
        std::copy_n(other.comps.begin(), dim, comps.begin());
    }
    box &operator=(const box &other) {
        std::copy_n(other.comps.begin(), other.dim, comps.begin());
        empty = other.empty;
        dim = other.dim;
        return *this;
    }

    // 1-based and unchecked.
    interval &operator[](int i) { return comps[i - 1]; }
    const interval &operator[](int i) const { return comps[i - 1]; }

  private:
    [[noreturn]] static void refuse_dimension();
};

// The lowest index among the widest components. Inline, as the paving calls these three for
// every box and every pair of tree nodes it makes.
inline int widest_component(const box &b) {
    int best = 1;
    double best_width = b[1].width();
    for (int i = 2; i <= b.dim; ++i) {
        if (b[i].width() > best_width) {
            best = i;
            best_width = b[i].width();
        }
    }
    return best;
}

inline double width(const box &b) { return b[widest_component(b)].width(); }

// What bisect makes of a box that both halves hold already. A caller that builds the box in each
// half saves a copy, whose loads of the flags, just written a byte at a time, would wait for every
// store before them to reach the cache.
inline void cut_widest(box &lower_half, box &upper_half) {
    const int k = widest_component(lower_half);
    const double m = lower_half[k].midpoint();
    lower_half[k].set_upper(m);
    upper_half[k].set_lower(m);
}

// Cuts b at the midpoint of its widest component; both halves keep b's empty flag.
inline void bisect(const box &b, box &lower_half, box &upper_half) {
    lower_half = b;
    upper_half = b;
    cut_widest(lower_half, upper_half);
}
// The point box at the component midpoints, never flagged empty.
box midpoint(const box &b);

// Component-wise; the results are never flagged empty, whatever the operands' flags.
box operator+(const box &a, const box &b);
box operator-(const box &a);
box operator-(const box &a, const box &b);

// Stops at the first empty component; the later components stay placeholders.
box intersect(const box &a, const box &b);
// An empty box gives a copy of the other one.
box hull(const box &a, const box &b);
// Reads the components only, not the boxes' empty flags.
bool disjoint(const box &a, const box &b);
// An empty a is inside anything; nothing non-empty is inside an empty b.
bool subset(const box &a, const box &b);

} // namespace vantrelo
