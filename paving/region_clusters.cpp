#include "region_clusters.h"

// Regions are never flagged empty, so the boxes' hulls and disjointness come down to those of
// their components, taken in the same order.
void region_clusters::add(const interval &x, const interval &y) {
    for (cluster &c : clusters_) {
        if (c.meets(x, y)) {
            c.grow(x, y);
            return;
        }
    }
    clusters_.push_back({x, y});
}

void region_clusters::merge() {
    for (std::size_t i = 0; i < clusters_.size(); ++i) {
        std::size_t j = i + 1;
        while (j < clusters_.size()) {
            if (!clusters_[i].meets(clusters_[j].x, clusters_[j].y)) {
                ++j;
                continue;
            }
            clusters_[i].grow(clusters_[j].x, clusters_[j].y);
            clusters_.erase(clusters_.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

void region_clusters::copy_to(tab_disjoint &out) const {
    out.clear();
    for (const cluster &c : clusters_) {
        box b(2, true);
        b[1] = c.x;
        b[2] = c.y;
        out.push_back(b);
    }
}
