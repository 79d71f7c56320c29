// Why a drawn box has its colour: the preimage test of the box told step by step, for the window's
// inspector and the command line's --explain.
#pragma once

#include "interval/box.h"
#include "paving/map_formulas.h"
#include "paving/proof_step.h"

#include <vector>

namespace vantrelo {

// What decided the test's degree, in the order the test meets them.
enum class test_outcome {
    // Every cluster is proven and none meets another: the degree is their number.
    proven,
    // In rigorous mode, the image enclosure has an empty component.
    outside_domain,
    // A singular candidate region past the first few ended the search.
    stopped_early,
    // Two clusters meet and might share a preimage.
    clusters_meet,
    // The proof failed over a cluster: its step says where.
    cluster_unproven,
    // No region of the domain maps into the image enclosure.
    no_cluster,
};

struct explained_cluster {
    box bounds{2, true};
    proof_step step = proof_step::proven;
};

struct box_explanation {
    box a{2, true};
    // Wider than the paving's epsilon, so the paving tested it; a box no wider is drawn undecided
    // without a test.
    bool examined = false;
    // As the paving draws the box: the test's degree when examined, else 0.
    int degree = 0;
    // What the test proves of the box, as the paving computes it (preimage_degree): 1 or more,
    // 0 for nothing proven, or outside_domain.
    int test_degree = 0;
    // The image enclosure Y of the box, whose preimages the test counts.
    box image{2, true};
    // The search that the test makes stopped early; the clusters below then come from the full
    // search, which the test skips.
    bool early_stop = false;
    // The clusters of the full search, each with the step that decided its proof.
    std::vector<explained_cluster> clusters;
    bool clusters_meet = false;
    // In rounding to nearest, the test's enclosures raised an arithmetic fault, on which a run
    // ends; only a box too small to examine can show one.
    bool faulted = false;
    test_outcome outcome = test_outcome::proven;

    int proven_clusters() const;
};

// The test of box a of the domain X, as a paving of X with that epsilon carries it out. Leaves the
// floating-point fault flags as they were.
box_explanation explain_box(const map_formulas &f, const box &X, const box &a, double epsilon);

// "proven", "jacobian not regular", ...
const char *proof_step_text(proof_step step);
// "proven", "search stopped early", ...
const char *test_outcome_text(test_outcome outcome);

} // namespace vantrelo
