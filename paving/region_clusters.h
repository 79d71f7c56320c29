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
    struct cluster {
        interval x, y;
        bool meets(const interval &other_x, const interval &other_y) const {
            return !disjoint(x, other_x) && !disjoint(y, other_y);
        }
        void grow(const interval &other_x, const interval &other_y) {
            x = hull(x, other_x);
            y = hull(y, other_y);
        }
    };

    std::vector<cluster> clusters_;
};
