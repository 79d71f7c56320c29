// The clusters of one preimage test of the fast engine, grown and merged exactly as tab_disjoint
// does it, on the bounds of the regions' two components alone: no box is built per candidate, and
// the storage is kept from one test to the next.
#pragma once

#include "paving/clusters.h"

#include <vector>

namespace vantrelo {

class region_clusters {
  public:
    void clear() { clusters_.clear(); }
    // What tab_disjoint::add_box does with the box x * y.
    void add(const interval &x, const interval &y) {
        const cluster region{x.lower(), x.upper(), y.lower(), y.upper()};
        for (cluster &c : clusters_) {
            if (c.meets(region)) {
                c.grow(region);
                return;
            }
        }
        clusters_.push_back(region);
    }
    // What tab_disjoint::merge_clusters does.
    void merge();
    // The clusters as tab_disjoint holds them, into out.
    void copy_to(tab_disjoint &out) const;

  private:
    // Regions are never empty, and neither are their hulls: their bounds say all that disjoint()
    // and hull() read of them.
    struct cluster {
        double x_lower, x_upper, y_lower, y_upper;

        bool meets(const cluster &other) const {
            return !(other.x_lower > x_upper || x_lower > other.x_upper ||
                     other.y_lower > y_upper || y_lower > other.y_upper);
        }
        // hull(*this, other) component by component, ties resolved as hull() resolves them.
        void grow(const cluster &other) {
            x_lower = other.x_lower > x_lower ? x_lower : other.x_lower;
            x_upper = other.x_upper >= x_upper ? other.x_upper : x_upper;
            y_lower = other.y_lower > y_lower ? y_lower : other.y_lower;
            y_upper = other.y_upper >= y_upper ? other.y_upper : y_upper;
        }
    };

    std::vector<cluster> clusters_;
};

} // namespace vantrelo
