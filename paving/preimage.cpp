#include "paving/preimage_proof.h"
#include "paving/run_state.h"
#include "paving/sivia.h"

#include "interval/eval.h"

#include <stack>

namespace vantrelo {

namespace {

// The six formulas of the table, walked recursively at every call.
struct table_formulas {
    box image(const box &b) const { return image_box(b); }
    box jacobian(const box &b) const { return jacobian_box(b); }
};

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

bool is_regular(const box &jac) { return !contains(preimage_proof::determinant(jac), 0.0); }

box cramer_solve(const box &jac, const box &r) { return preimage_proof::cramer_solve(jac, r); }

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
    return preimage_proof::proven_count(clusters, Y, table_formulas{});
}

int count_preimages(const box &X, const box &Y, double eps) {
    return proven_count(candidate_clusters(X, Y, eps), Y);
}

} // namespace vantrelo
