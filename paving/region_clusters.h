// The clusters of one preimage test of the fast engine, grown and merged exactly as tab_disjoint
// does it, on the two components of the regions alone: no box is built per candidate, and the
// storage is kept from one test to the next.
#pragma once

#include "clusters.h"

#include <vector>

class region_clusters {
  public:
    void clear() { clusters_.clear(); }
    // What tab_disjoint::add_box does with the box x * y.
    void add(const interval &x, const interval &y);
    // What tab_disjoint::merge_clusters does.
    void merge();
    // The clusters as tab_disjoint holds them, into out.
    void copy_to(tab_disjoint &out) const;

  private:
    // Regions and their hulls are never empty: two of them are disjoint when one lies wholly
    // above the other in x or in y, as disjoint() finds it.
    struct cluster {
        interval x, y;
        bool meets(const interval &other_x, const interval &other_y) const {
            return !(other_x.lower() > x.upper() || x.lower() > other_x.upper() ||
                     other_y.lower() > y.upper() || y.lower() > other_y.upper());
        }
        void grow(const interval &other_x, const interval &other_y) {
            x = hull(x, other_x);
            y = hull(y, other_y);
        }
    };

    std::vector<cluster> clusters_;
};
