#include "paving/region_clusters.h"

namespace vantrelo {

namespace {

// The interval hull() makes from these bounds, and what a region's own component reads as: a
// point when they are equal.
interval component(double lower, double upper) {
    interval c(lower);
    if (lower != upper) {
        c.hi = upper;
        c.non_degenerate = true;
    }
    return c;
}

} // namespace

void region_clusters::merge() {
    for (std::size_t i = 0; i < clusters_.size(); ++i) {
        std::size_t j = i + 1;
        while (j < clusters_.size()) {
            if (!clusters_[i].meets(clusters_[j])) {
                ++j;
                continue;
            }
            clusters_[i].grow(clusters_[j]);
            clusters_.erase(clusters_.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

void region_clusters::copy_to(tab_disjoint &out) const {
    out.clear();
    for (const cluster &c : clusters_) {
        box b(2, true);
        b[1] = component(c.x_lower, c.x_upper);
        b[2] = component(c.y_lower, c.y_upper);
        out.push_back(b);
    }
}

} // namespace vantrelo
