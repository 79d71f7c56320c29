// The preimage counting test: how many points of the domain f sends onto each point of a box.
#pragma once

#include "interval/box.h"
#include "paving/clusters.h"
#include "paving/map_formulas.h"
#include "paving/proof_step.h"

#include <optional>

namespace vantrelo {

// Enclosures of f = (F1, F2) and of its Jacobian over b.
box image_box(const map_formulas &f, const box &b);
box jacobian_box(const map_formulas &f, const box &b);
bool is_regular(const box &jac);
box cramer_solve(const box &jac, const box &r);
// The boxes of X down to width eps whose image may meet Y, gathered into merged clusters.
tab_disjoint candidate_clusters(const map_formulas &f, const box &X, const box &Y, double eps);
// The same, or none as soon as a gathered box shows that the proof cannot succeed
// (preimage_proof::dooms_its_cluster): what the preimage test gathers.
std::optional<tab_disjoint> promising_clusters(const map_formulas &f, const box &X, const box &Y,
                                               double eps);
// The step that decides the proof over one cluster, each step's own arithmetic checked for faults
// in rounding to nearest.
proof_step cluster_proof_step(const map_formulas &f, const box &cluster, const box &Y);
// The number of clusters when each provably holds exactly one preimage of every point of Y; else 0.
int proven_count(const map_formulas &f, const tab_disjoint &clusters, const box &Y);
// The proven number of preimages in X of every point of Y, or 0 when nothing could be proven.
int count_preimages(const map_formulas &f, const box &X, const box &Y, double eps);
// The test of a box a of the domain X, as the paving asks it: over a's image enclosure, down to
// a's width.
int preimage_degree(const map_formulas &f, const box &X, const box &a);

} // namespace vantrelo
