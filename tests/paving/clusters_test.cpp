/*
 * Checks how boxes are gathered into clusters, by adding one box to a list and by a merging pass
 * over a whole list. A row of each table holds a starting list and the text expected afterwards;
 * the test copies the list, runs one operation on the copy and compares its printed form. The
 * order of the clusters therefore counts as much as their bounds.
 */
#include "paving/clusters.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>

namespace vantrelo {

namespace {

box make_box(double x1, double x2, double y1, double y2) {
    box b(2, true);
    b[1] = interval(x1, x2);
    b[2] = interval(y1, y2);
    return b;
}

std::string text(const tab_disjoint &clusters) {
    std::ostringstream out;
    for (const box &b : clusters) {
        out << "[" << b[1].lower() << "," << b[1].upper() << "]x[" << b[2].lower() << ","
            << b[2].upper() << "] ";
    }
    return out.str();
}

// push_back puts the boxes in as they stand, without the merging of add_box. Rows can thus start
// from clusters that already touch, as the chain [0,1], [1,2], [2,3] does.
tab_disjoint clusters_of(std::initializer_list<box> boxes) {
    tab_disjoint clusters;
    for (const box &b : boxes)
        clusters.push_back(b);
    return clusters;
}

TEST(Clusters, AddBox) {
    struct row {
        const char *name;
        tab_disjoint before;
        box added;
        const char *after;
    };
    // In the last row [1,2] touches both [0,1] and [2,3]. The first grows to [0,2] and now touches
    // [2,3] at x = 2, but add_box leaves that contact for merge_clusters.
    const row rows[] = {
        {"first box appends", {}, make_box(0, 1, 0, 1), "[0,1]x[0,1] "},
        {"corner contact merges", clusters_of({make_box(0, 1, 0, 1)}), make_box(1, 2, 1, 2),
         "[0,2]x[0,2] "},
        {"apart appends", clusters_of({make_box(0, 1, 0, 1)}), make_box(1.5, 2, 0, 1),
         "[0,1]x[0,1] [1.5,2]x[0,1] "},
        {"only the first met cluster grows",
         clusters_of({make_box(0, 1, 0, 1), make_box(5, 6, 0, 1), make_box(2, 3, 0, 1)}),
         make_box(1, 2, 0, 1), "[0,2]x[0,1] [5,6]x[0,1] [2,3]x[0,1] "},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        tab_disjoint clusters = r.before;
        clusters.add_box(r.added);
        EXPECT_EQ(text(clusters), r.after);
    }
}

TEST(Clusters, MergeClusters) {
    struct row {
        const char *name;
        tab_disjoint before;
        const char *after;
        bool still_meeting;
    };
    // In the last row [0,1] is apart from [1.5,2], then takes in [1,1.6] and becomes [0,1.6],
    // which overlaps [1.5,2]. One call does not go back to it, so any_meeting must still be true.
    const row rows[] = {
        {"nothing", {}, "", false},
        {"one", clusters_of({make_box(0, 1, 0, 1)}), "[0,1]x[0,1] ", false},
        {"a chain collapses",
         clusters_of({make_box(0, 1, 0, 1), make_box(1, 2, 0, 1), make_box(2, 3, 0, 1)}),
         "[0,3]x[0,1] ", false},
        {"one pass leaves an overlap",
         clusters_of({make_box(0, 1, 0, 1), make_box(1.5, 2, 0, 1), make_box(1, 1.6, 0, 1)}),
         "[0,1.6]x[0,1] [1.5,2]x[0,1] ", true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        tab_disjoint clusters = r.before;
        clusters.merge_clusters();
        EXPECT_EQ(text(clusters), r.after);
        EXPECT_EQ(clusters.any_meeting(), r.still_meeting);
    }
}

} // namespace

} // namespace vantrelo
