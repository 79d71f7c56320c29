/*
 * Counts the preimages that a box X provably holds for every point of a target box Y, giving 0
 * when nothing is proven. A search bisects X, drops the parts whose image enclosure misses Y and
 * merges the rest into clusters; the proof then tests the clusters on enclosures made by walking
 * the formulas. preimage_degree runs the whole path for one box, which supplies both Y and the
 * width where bisection stops.
 */
#include "paving/preimage.h"
#include "paving/pave_options.h"
#include "paving/preimage_proof.h"

#include "interval/eval.h"
#include "interval/interval_rules.h"

#include <stack>

namespace vantrelo {

namespace {

// The six formulas, walked recursively at every call.
struct walked_formulas {
    const map_formulas &f;
    box image(const box &b) const { return image_box(f, b); }
    box jacobian(const box &b) const { return jacobian_box(f, b); }
    rounding_mode rounding() const { return f.rounding; }
};

} // namespace

box image_box(const map_formulas &f, const box &b) {
    box image(2, true);
    image[1] = eval_interval(f.f1, b[1], b[2], f.rounding);
    image[2] = eval_interval(f.f2, b[1], b[2], f.rounding);
    return image;
}

box jacobian_box(const map_formulas &f, const box &b) {
    box jac(4, true);
    jac[1] = eval_interval(f.df1_dx, b[1], b[2], f.rounding);
    jac[2] = eval_interval(f.df1_dy, b[1], b[2], f.rounding);
    jac[3] = eval_interval(f.df2_dx, b[1], b[2], f.rounding);
    jac[4] = eval_interval(f.df2_dy, b[1], b[2], f.rounding);
    return jac;
}

// False means only that 0 cannot be ruled out. With [1, 2] on the diagonal, off-diagonal entries
// [0, 0.5] give [0.75, 4], regular; entries [0, 1] give [0, 4], not regular.
bool is_regular(const box &jac) {
    return !contains(preimage_proof::determinant(jac, rounding_mode::nearest), 0.0);
}

box cramer_solve(const box &jac, const box &r) {
    return preimage_proof::cramer_solve(jac, r, rounding_mode::nearest);
}

namespace {

// Depth first, upper half first; stops with none at the first gathered box past
// regions_before_looking that dooms its cluster, when look is set.
std::optional<tab_disjoint> gather(const map_formulas &f, const box &X, const box &Y, double eps,
                                   bool look) {
    tab_disjoint clusters;
    std::stack<box, std::deque<box>> work;
    work.push(X);
    box lower_half, upper_half;
    std::size_t gathered = 0;
    while (!work.empty()) {
        const box b = std::move(work.top());
        work.pop();
        if (intersect(image_box(f, b), Y).empty)
            continue;
        if (width(b) > eps) {
            bisect(b, lower_half, upper_half);
            work.push(lower_half);
            work.push(upper_half);
            continue;
        }
        // The order matters: boxes 1 to 32 pass without the cost of a Jacobian, and the 33rd is
        // the first looked at.
        if (look && ++gathered > preimage_proof::regions_before_looking &&
            preimage_proof::dooms_its_cluster(b, walked_formulas{f})) {
            return std::nullopt;
        }
        clusters.add_box(b);
    }
    // add_box joins a box to the first cluster it meets, so a box touching two leaves them
    // meeting, and proven_count gives 0 for clusters that meet.
    clusters.merge_clusters();
    return clusters;
}

} // namespace

tab_disjoint candidate_clusters(const map_formulas &f, const box &X, const box &Y, double eps) {
    // Without look, gather never returns nullopt, so the result can be dereferenced unchecked.
    return *gather(f, X, Y, eps, false);
}

std::optional<tab_disjoint> promising_clusters(const map_formulas &f, const box &X, const box &Y,
                                               double eps) {
    return gather(f, X, Y, eps, true);
}

proof_step cluster_proof_step(const map_formulas &f, const box &cluster, const box &Y) {
    const walked_formulas walked{f};
    if (f.rounding == rounding_mode::rigorous)
        return preimage_proof::deciding_step(cluster, Y, walked, preimage_proof::unguarded{});
    return preimage_proof::deciding_step(cluster, Y, walked, preimage_proof::guarded{});
}

int proven_count(const map_formulas &f, const tab_disjoint &clusters, const box &Y) {
    return preimage_proof::proven_count(clusters, Y, walked_formulas{f});
}

int count_preimages(const map_formulas &f, const box &X, const box &Y, double eps) {
    const std::optional<tab_disjoint> clusters = promising_clusters(f, X, Y, eps);
    return clusters ? proven_count(f, *clusters, Y) : 0;
}

int preimage_degree(const map_formulas &f, const box &X, const box &a) {
    const double eps = width(a);
    const box Y = image_box(f, a);
    // Asked before counting, since a count of 0 would say only that nothing was proven, not that a
    // lies outside the domain.
    if (preimage_proof::outside_domain_of_f(Y, walked_formulas{f}))
        return outside_domain;
    return count_preimages(f, X, Y, eps);
}

} // namespace vantrelo
