// Clusters of candidate boxes, each kept as its bounding box, in order of creation.
#pragma once

#include "interval/box.h"

#include <vector>

namespace vantrelo {

class tab_disjoint : public std::vector<box> {
  public:
    // Grows the first cluster that b meets (touching counts), or starts a new one.
    void add_box(const box &b);
    // One pass that merges every later cluster meeting an earlier one into it. Clusters may still
    // meet afterwards: an element passed over is not looked at again once its partner has grown.
    void merge_clusters();
    // Whether some two clusters still meet.
    bool any_meeting() const;
};

} // namespace vantrelo
