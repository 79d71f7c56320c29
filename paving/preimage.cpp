#include "run_state.h"
#include "sivia.h"

#include "eval.h"

#include <stack>

namespace {

interval determinant(const box &jac) { return jac[1] * jac[4] - jac[2] * jac[3]; }

bool has_empty_component(const box &b) {
    for (int i = 1; i <= b.dim; ++i) {
        if (b[i].empty)
            return true;
    }
    return false;
}

// The Jacobian is regular over the cluster and the Newton operator maps the cluster into itself,
// so each point of Y has exactly one preimage in it. An undefined (empty) enclosure proves nothing.
bool proves_one_preimage(const box &cluster, const box &Y) {
    const box jac = jacobian_box(cluster);
    if (has_empty_component(jac) || !is_regular(jac))
        return false;
    const box m = midpoint(cluster);
    const box r = image_box(m) - Y;
    const box s = cramer_solve(jac, r);
    const box newton = m - s;
    if (has_empty_component(newton))
        return false;
    return subset(newton, cluster);
}

} // namespace

box image_box(const box &b) {
    box image(2, true);
    image[1] = eval_interval(formula_table[0], b[1], b[2]);
    image[2] = eval_interval(formula_table[1], b[1], b[2]);
    return image;
}

box jacobian_box(const box &b) {
    box jac(4, true);
    for (int k = 1; k <= 4; ++k)
        jac[k] = eval_interval(formula_table[k + 1], b[1], b[2]);
    return jac;
}

bool is_regular(const box &jac) { return !contains(determinant(jac), 0.0); }

box cramer_solve(const box &jac, const box &r) {
    const interval inv = interval(1.0) / determinant(jac);
    box s(2, true);
    s[1] = inv * (jac[4] * r[1] - jac[2] * r[2]);
    s[2] = inv * ((-jac[3]) * r[1] + jac[1] * r[2]);
    return s;
}

// Depth first, upper half first.
tab_disjoint candidate_clusters(const box &X, const box &Y, double eps) {
    tab_disjoint clusters;
    std::stack<box, std::deque<box>> work;
    work.push(X);
    box lower_half, upper_half;
    while (!work.empty()) {
        const box b = std::move(work.top());
        work.pop();
        if (intersect(image_box(b), Y).empty)
            continue;
        if (width(b) > eps) {
            bisect(b, lower_half, upper_half);
            work.push(lower_half);
            work.push(upper_half);
        } else {
            clusters.add_box(b);
        }
    }
    clusters.merge_clusters();
    return clusters;
}

int proven_count(const tab_disjoint &clusters, const box &Y) {
    // Clusters that still meet may share a preimage, which would be counted twice.
    if (clusters.any_meeting())
        return 0;
    for (const box &cluster : clusters) {
        if (!proves_one_preimage(cluster, Y))
            return 0;
    }
    return static_cast<int>(clusters.size());
}

int count_preimages(const box &X, const box &Y, double eps) {
    return proven_count(candidate_clusters(X, Y, eps), Y);
}
