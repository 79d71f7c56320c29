// The proof stage of the preimage test, shared by both engines: each evaluates the formulas its own
// way, to the same bits.
#pragma once

#include "interval/eval.h"
#include "interval/fp_fault.h"
#include "interval/rigorous.h"
#include "paving/clusters.h"
#include "paving/proof_step.h"

#include <cstddef>

namespace vantrelo {

namespace preimage_proof {

inline interval determinant(const box &jac, rounding_mode mode) {
    if (mode == rounding_mode::rigorous)
        return rigorous::determinant(jac);
    return jac[1] * jac[4] - jac[2] * jac[3];
}

inline bool has_empty_component(const box &b) {
    for (int i = 1; i <= b.dim; ++i) {
        if (b[i].empty)
            return true;
    }
    return false;
}

// An empty component, or one whose function is undefined or jumps over part of the box.
inline bool has_gap(const box &b) {
    for (int i = 1; i <= b.dim; ++i) {
        if (b[i].empty || b[i].partial)
            return true;
    }
    return false;
}

inline box cramer_solve(const box &jac, const box &r, rounding_mode mode) {
    if (mode == rounding_mode::rigorous)
        return rigorous::cramer_solve(jac, r);
    const interval inv = interval(1.0) / determinant(jac, mode);
    box s(2, true);
    s[1] = inv * (jac[4] * r[1] - jac[2] * r[2]);
    s[2] = inv * ((-jac[3]) * r[1] + jac[1] * r[2]);
    return s;
}

// m - jac^-1 (image - Y), the Newton operator's image of a cluster.
inline box newton_image(const box &m, const box &jac, const box &image, const box &Y,
                        rounding_mode mode) {
    if (mode == rounding_mode::rigorous)
        return rigorous::subtract(m, rigorous::cramer_solve(jac, rigorous::subtract(image, Y)));
    return m - cramer_solve(jac, image - Y, mode);
}

// Whether a box whose image enclosure is Y lies outside the domain of f: in rigorous mode, where
// an empty enclosure proves that F1 or F2 is defined nowhere over it. The formulas of the language
// define empty sets otherwise.
template <typename Formulas> bool outside_domain_of_f(const box &Y, const Formulas &f) {
    return f.rounding() == rounding_mode::rigorous && has_empty_component(Y);
}

// Runs step, arithmetic of the proof's own, and tells whether it raised no fault. The flags are
// left as they were before it: a fault there proves nothing about the user's formulas, so it makes
// the test unproven instead of ending the run. Clearing is slow, so it is done only when a fault is
// in the flags.
template <typename Step> bool without_faults(Step step) {
    const int before = raised_fp_faults();
    if (before != 0) {
        const fp_fault_scope clear;
    }
    step();
    const int raised = raised_fp_faults();
    if (raised != 0) {
        const fp_fault_scope clear;
    }
    raise_fp_faults(before);
    return raised == 0;
}

// The guards of proven_count's two passes around each step of the proof: the first runs it as it
// is, the second tells whether it faulted (without_faults).
struct unguarded {
    template <typename Step> bool operator()(Step step) const {
        step();
        return true;
    }
};

struct guarded {
    template <typename Step> bool operator()(Step step) const { return without_faults(step); }
};

// The Jacobian is regular over the cluster and the Newton operator maps the cluster into itself,
// so each point of Y has exactly one preimage in it: proof_step::proven. An undefined (empty)
// enclosure proves nothing, nor does a step of the proof that faults, as guard tells. Faults in
// the enclosures of the formulas stay raised. Formulas has image(box), jacobian(box) and
// rounding().
//
// In rigorous mode the enclosures hold the true ranges, and the theorem behind the test needs f
// continuously differentiable over the whole cluster: F1, F2 and their derivatives must be defined
// and continuous there (no empty or partial enclosure), and f at the midpoint is the enclosure over
// the point box.
template <typename Formulas, typename Guard>
proof_step deciding_step(const box &cluster, const box &Y, const Formulas &f, Guard guard) {
    const rounding_mode mode = f.rounding();
    const bool rigorous = mode == rounding_mode::rigorous;
    const box jac = f.jacobian(cluster);
    if (rigorous ? has_gap(jac) : has_empty_component(jac))
        return proof_step::jacobian_undefined;
    if (rigorous && has_gap(f.image(cluster)))
        return proof_step::image_undefined;
    bool regular = false;
    box m;
    if (!guard([&] {
            regular = !contains(determinant(jac, mode), 0.0);
            m = midpoint(cluster);
        }))
        return proof_step::fault;
    if (!regular)
        return proof_step::jacobian_not_regular;
    const box image = f.image(m);
    if (rigorous && has_gap(image))
        return proof_step::image_undefined;
    bool inside = false;
    if (!guard([&] {
            const box newton = newton_image(m, jac, image, Y, mode);
            inside = !has_empty_component(newton) && subset(newton, cluster);
        }))
        return proof_step::fault;
    return inside ? proof_step::proven : proof_step::newton_not_inside;
}

template <typename Formulas, typename Guard>
bool proves_one_preimage(const box &cluster, const box &Y, const Formulas &f, Guard guard) {
    return deciding_step(cluster, Y, f, guard) == proof_step::proven;
}

template <typename Formulas, typename Guard>
int count_proven(const tab_disjoint &clusters, const box &Y, const Formulas &f, Guard guard) {
    for (const box &cluster : clusters) {
        if (!proves_one_preimage(cluster, Y, f, guard))
            return 0;
    }
    return static_cast<int>(clusters.size());
}

// A test looks at the Jacobian of the candidate regions it gathers past this many: most tests meet
// a handful, and looking costs an evaluation of the Jacobian each.
inline constexpr std::size_t regions_before_looking = 32;

// Whether the Jacobian enclosure over a candidate region shows that the cluster it ends up in
// cannot be proven, so that the test may stop there with degree 0. Every enclosure of the formula
// functions is inclusion isotone in exact arithmetic (sqrt, ln, tan and quotients widen to their
// caps or the whole line, never shrink), so a determinant holding 0 over the region holds 0 over
// the cluster unless rounding alone moved a bound. Then the whole test would have rested its proof
// on that rounding; stopping gives degree 0, which bisects the box and claims nothing, so a result
// that differs is never less sound. For +, -, * and quotients by a fixed interval rounding is
// monotone and the results are the same. A test whose enclosures would have faulted ended the run
// before; stopping early skips that fault. The region's own enclosures, which the full test never
// computes, leave no fault behind.
template <typename Formulas> bool dooms_its_cluster(const box &region, const Formulas &f) {
    const rounding_mode mode = f.rounding();
    bool singular = false;
    const auto look = [&] {
        const box jac = f.jacobian(region);
        singular = !has_empty_component(jac) && contains(determinant(jac, mode), 0.0);
    };
    if (mode == rounding_mode::rigorous) {
        look();
        return singular;
    }
    return without_faults(look) && singular;
}

// Reading the flags costs as much as a proof step, and faults are rare: the proof runs once with
// the flags read at its end alone, and again with each step guarded only when something faulted
// (or had faulted before it). The formulas give the same bits both times.
template <typename Formulas>
int proven_count(const tab_disjoint &clusters, const box &Y, const Formulas &f) {
    // Clusters that still meet may share a preimage, which would be counted twice.
    if (clusters.any_meeting())
        return 0;
    if (f.rounding() == rounding_mode::rigorous)
        return count_proven(clusters, Y, f, unguarded{});
    if (raised_fp_faults() == 0) {
        const int count = count_proven(clusters, Y, f, unguarded{});
        if (raised_fp_faults() == 0)
            return count;
        const fp_fault_scope clear;
    }
    return count_proven(clusters, Y, f, guarded{});
}

} // namespace preimage_proof

} // namespace vantrelo
