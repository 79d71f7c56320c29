// Which step decided the proof that a cluster holds exactly one preimage of every point of a box.
#pragma once

namespace vantrelo {

// In the order the proof takes them: the first that fails decides.
enum class proof_step {
    // Each point of the target box has exactly one preimage in the cluster.
    proven,
    // A derivative's enclosure over the cluster is empty (or, in rigorous mode, partial).
    jacobian_undefined,
    // In rigorous mode, F1 or F2 is undefined or jumps over the cluster or at its midpoint.
    image_undefined,
    // The Jacobian's determinant may be 0 over the cluster.
    jacobian_not_regular,
    // The Newton operator's image of the cluster is empty or leaves the cluster.
    newton_not_inside,
    // The proof's own arithmetic faulted.
    fault,
};

} // namespace vantrelo
