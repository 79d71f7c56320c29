/*
 * Gathers boxes into growing hulls. add_box does not compare a grown cluster with the later ones,
 * and merge_clusters may need repeating until any_meeting is false.
 */
#include "paving/clusters.h"

namespace vantrelo {

void tab_disjoint::add_box(const box &b) {
    for (box &cluster : *this) {
        if (!disjoint(cluster, b)) {
            cluster = hull(cluster, b);
            return;
        }
    }
    push_back(b);
}

// In one dimension, [0, 1], [3, 4], [1, 3] become [0, 3], [3, 4]: the second was passed over
// before the first grew.
void tab_disjoint::merge_clusters() {
    for (std::size_t i = 0; i < size(); ++i) {
        std::size_t j = i + 1;
        while (j < size()) {
            if (disjoint((*this)[i], (*this)[j])) {
                ++j;
                continue;
            }
            (*this)[i] = hull((*this)[i], (*this)[j]);
            // The next cluster slides into place j, so j stays.
            erase(begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

bool tab_disjoint::any_meeting() const {
    for (std::size_t i = 0; i < size(); ++i) {
        for (std::size_t j = i + 1; j < size(); ++j) {
            if (!disjoint((*this)[i], (*this)[j]))
                return true;
        }
    }
    return false;
}

} // namespace vantrelo
