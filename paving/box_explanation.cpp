/*
 * Retells the preimage test of one box: preimage_degree gives the verdict, and a second search
 * then recovers the clusters and proof steps behind it. The record is filled in a fixed order,
 * since the search reads the image enclosure and outcome_of reads the degree and the search's
 * findings.
 */
#include "paving/box_explanation.h"

#include "interval/fp_fault.h"
#include "paving/pave_options.h"
#include "paving/preimage.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace vantrelo {

namespace {

// The flags as they stood, given back when the explanation is done.
class kept_fp_faults {
  public:
    kept_fp_faults() : before_(raised_fp_faults()) {}
    kept_fp_faults(const kept_fp_faults &) = delete;
    kept_fp_faults &operator=(const kept_fp_faults &) = delete;
    ~kept_fp_faults() {
        // Raising only adds flags, so those left by the explanation must go before the saved ones
        // return.
        const fp_fault_scope clear;
        raise_fp_faults(before_);
    }

  private:
    int before_;
};

// The degree's reason, taken in the order the test takes its decisions (preimage_degree).
test_outcome outcome_of(const box_explanation &e) {
    if (e.test_degree == outside_domain)
        return test_outcome::outside_domain;
    if (e.test_degree > 0)
        return test_outcome::proven;
    // Must precede the cluster checks: after an early stop the listed clusters come from a search
    // the test never made.
    if (e.early_stop)
        return test_outcome::stopped_early;
    if (e.clusters_meet)
        return test_outcome::clusters_meet;
    // With 2 of 3 clusters proven, 2 < 3 holds; an empty list gives 0 < 0 and falls through to
    // no_cluster.
    if (e.proven_clusters() < static_cast<int>(e.clusters.size()))
        return test_outcome::cluster_unproven;
    if (e.clusters.empty())
        return test_outcome::no_cluster;
    throw std::logic_error(
        "the preimage test proved nothing, yet its retelling proves every cluster");
}

void explain_search(box_explanation &e, const map_formulas &f, const box &X) {
    const double eps = width(e.a);
    std::optional<tab_disjoint> clusters = promising_clusters(f, X, e.image, eps);
    // Read before the fallback below fills clusters and hides the stop.
    e.early_stop = !clusters;
    if (!clusters)
        clusters = candidate_clusters(f, X, e.image, eps);
    e.clusters_meet = clusters->any_meeting();
    for (const box &cluster : *clusters)
        e.clusters.push_back({cluster, cluster_proof_step(f, cluster, e.image)});
}

} // namespace

int box_explanation::proven_clusters() const {
    return static_cast<int>(
        std::ranges::count(clusters, proof_step::proven, &explained_cluster::step));
}

box_explanation explain_box(const map_formulas &f, const box &X, const box &a, double epsilon) {
    // Declared first, so it is destroyed last and restores the flags even when outcome_of throws.
    const kept_fp_faults kept;
    box_explanation e;
    e.a = a;
    // Strict: a box of width exactly epsilon is unexamined, so its degree is 0 even if test_degree
    // is 1.
    e.examined = width(a) > epsilon;
    e.image = image_box(f, a);
    {
        const fp_fault_scope scope;
        e.test_degree = preimage_degree(f, X, a);
        // Read before explain_search, whose own arithmetic must not count as the test's fault.
        e.faulted = f.rounding == rounding_mode::nearest && raised_fp_faults() != 0;
    }
    e.degree = e.examined ? e.test_degree : 0;
    if (e.test_degree != outside_domain)
        explain_search(e, f, X);
    e.outcome = outcome_of(e);
    return e;
}

const char *proof_step_text(proof_step step) {
    switch (step) {
    case proof_step::proven:
        return "proven";
    case proof_step::jacobian_undefined:
        return "jacobian undefined";
    case proof_step::image_undefined:
        return "image undefined";
    case proof_step::jacobian_not_regular:
        return "jacobian not regular";
    case proof_step::newton_not_inside:
        return "newton image not inside";
    case proof_step::fault:
        return "arithmetic fault";
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // of a missing case.
    return "unknown";
}

const char *test_outcome_text(test_outcome outcome) {
    switch (outcome) {
    case test_outcome::proven:
        return "proven";
    case test_outcome::outside_domain:
        return "outside the domain of f";
    case test_outcome::stopped_early:
        return "search stopped early";
    case test_outcome::clusters_meet:
        return "clusters meet";
    case test_outcome::cluster_unproven:
        return "a cluster is unproven";
    case test_outcome::no_cluster:
        return "no cluster";
    }
    return "unknown";
}

} // namespace vantrelo
