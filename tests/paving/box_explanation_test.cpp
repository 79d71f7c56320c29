// The proof's deciding step over hand-made clusters, and the retelling of the test of boxes that
// real runs draw: it must agree with the degree the paving gave them.
#include "example_degrees.h"
#include "example_runs.h"
#include "formulas.h"
#include "interval/fp_fault.h"
#include "paving/box_explanation.h"
#include "paving/preimage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <map>

namespace vantrelo {

namespace {

map_formulas rounded(map_formulas f, rounding_mode rounding) {
    f.rounding = rounding;
    return f;
}

TEST(ProofStep, HandMadeClusters) {
    const struct {
        const char *name, *f1, *f2;
        box cluster, Y;
        rounding_mode rounding;
        proof_step step;
    } rows[] = {
        {"the identity maps Y inside the cluster", "x", "y", make_box(0, 1, 0, 1),
         make_box(0.4, 0.6, 0.4, 0.6), rounding_mode::nearest, proof_step::proven},
        {"a fold: the cluster holds x = 0", "x^2", "y", make_box(-0.1, 0.1, 0, 1),
         make_box(0, 0.01, 0.5, 0.51), rounding_mode::nearest, proof_step::jacobian_not_regular},
        {"a determinant [0, 2] touches 0", "x^2", "y", make_box(0, 1, 0, 1), make_box(0, 1, 0, 1),
         rounding_mode::rigorous, proof_step::jacobian_not_regular},
        {"regular, but Y lies beside the cluster", "x", "y", make_box(0, 1, 0, 1),
         make_box(2, 3, 0, 1), rounding_mode::nearest, proof_step::newton_not_inside},
        {"regular and away from the fold", "x^2", "y", make_box(0.4, 0.6, 0, 1),
         make_box(0.2, 0.21, 0.5, 0.51), rounding_mode::rigorous, proof_step::proven},
        // The image is defined (exp reads the empty root as 0), dF1/dy is not.
        {"an undefined Jacobian entry", "x+exp(sqrt(y-5))", "y", make_box(0, 1, 0, 1),
         make_box(1, 2, 0, 1), rounding_mode::nearest, proof_step::jacobian_undefined},
        {"ln undefined over the cluster", "ln(x)", "y", make_box(-2, -1, 0, 1),
         make_box(0, 1, 0, 1), rounding_mode::rigorous, proof_step::image_undefined},
        {"1/det overflows: det is about 1e-311", "x^125", "y", make_box(0.003, 0.0031, 0, 1),
         make_box(0, 1, 0, 1), rounding_mode::nearest, proof_step::fault},
        {"the cluster's midpoint overflows", "x", "y", make_box(1e308, 1.7e308, 0, 1),
         make_box(1e308, 1.7e308, 0, 1), rounding_mode::nearest, proof_step::fault},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const map_formulas f = rounded(map_of(r.f1, r.f2), r.rounding);
        EXPECT_EQ(cluster_proof_step(f, r.cluster, r.Y), r.step);
    }
}

// The retelling agrees with the test's degree: a proven degree is the number of clusters, all
// proven; nothing proven has the reason the outcome names.
void expect_consistent(const box_explanation &e) {
    if (e.test_degree >= 1) {
        EXPECT_EQ(e.outcome, test_outcome::proven);
        EXPECT_EQ(e.proven_clusters(), e.test_degree);
        EXPECT_EQ(static_cast<int>(e.clusters.size()), e.test_degree);
        EXPECT_FALSE(e.early_stop);
        EXPECT_FALSE(e.clusters_meet);
        return;
    }
    switch (e.outcome) {
    case test_outcome::outside_domain:
        EXPECT_EQ(e.test_degree, outside_domain);
        EXPECT_TRUE(e.image[1].empty || e.image[2].empty);
        EXPECT_TRUE(e.clusters.empty());
        break;
    case test_outcome::stopped_early:
        EXPECT_TRUE(e.early_stop);
        break;
    case test_outcome::clusters_meet:
        EXPECT_TRUE(e.clusters_meet);
        break;
    case test_outcome::cluster_unproven:
        EXPECT_LT(e.proven_clusters(), static_cast<int>(e.clusters.size()));
        break;
    default:
        ADD_FAILURE() << "degree " << e.test_degree << " with outcome "
                      << test_outcome_text(e.outcome);
    }
}

// Up to count boxes of each degree, spread over the drawing order.
std::map<int, std::vector<figure_box>> sample_by_degree(const std::vector<figure_box> &boxes,
                                                        std::size_t count) {
    std::map<int, std::vector<figure_box>> all;
    for (const figure_box &b : boxes)
        all[b.degree].push_back(b);
    std::map<int, std::vector<figure_box>> sample;
    for (const auto &[degree, list] : all) {
        const std::size_t stride = std::max<std::size_t>(1, list.size() / count);
        for (std::size_t i = 0; i < list.size(); i += stride)
            sample[degree].push_back(list[i]);
    }
    return sample;
}

struct explained_run {
    std::map<int, int> boxes_by_degree;
    std::map<test_outcome, int> unproven_by_outcome;
};

explained_run explain_sample(const example_run &run, std::size_t count) {
    explained_run seen;
    const run_inputs &in = run.inputs;
    for (const auto &[degree, boxes] : sample_by_degree(run.boxes, count)) {
        for (const figure_box &b : boxes) {
            const box_explanation e =
                explain_box(in.formulas, in.domain, box_of(b.area), in.options.epsilon);
            SCOPED_TRACE(::testing::Message()
                         << "degree " << degree << " box [" << b.area.x_lo << ", " << b.area.x_hi
                         << "] x [" << b.area.y_lo << ", " << b.area.y_hi << "]");
            EXPECT_EQ(e.degree, degree);
            // Yellow boxes are those too small to test: a failed test bisects its box.
            EXPECT_EQ(e.examined, degree != 0);
            if (e.examined) {
                EXPECT_EQ(e.test_degree, degree);
            }
            expect_consistent(e);
            ++seen.boxes_by_degree[degree];
            if (e.test_degree == 0)
                ++seen.unproven_by_outcome[e.outcome];
        }
    }
    return seen;
}

TEST(BoxExplanation, BoxesOfTheThreeExamples) {
    for (const example_degrees &example : degrees_of_the_examples) {
        SCOPED_TRACE(example.name);
        const explained_run seen = explain_sample(pave_example(example.name, paving_epsilon), 12);
        std::vector<int> degrees;
        for (const auto &entry : seen.boxes_by_degree)
            degrees.push_back(entry.first);
        EXPECT_EQ(degrees, example.degrees);
        // Some yellow box fails its own test too, and says why.
        EXPECT_FALSE(seen.unproven_by_outcome.empty());
    }
}

TEST(BoxExplanation, AFuchsiaBoxOfTheRibbonHasTwoProvenClusters) {
    const example_run run = pave_example("ribbon", paving_epsilon);
    const auto fuchsia = std::ranges::find(run.boxes, 2, &figure_box::degree);
    ASSERT_NE(fuchsia, run.boxes.end());
    const run_inputs &in = run.inputs;
    const box_explanation e =
        explain_box(in.formulas, in.domain, box_of(fuchsia->area), in.options.epsilon);
    EXPECT_EQ(e.degree, 2);
    ASSERT_EQ(e.clusters.size(), 2u);
    EXPECT_EQ(e.clusters[0].step, proof_step::proven);
    EXPECT_EQ(e.clusters[1].step, proof_step::proven);
    // Each cluster holds a preimage: the box itself lies in one of them.
    EXPECT_TRUE(subset(e.a, e.clusters[0].bounds) || subset(e.a, e.clusters[1].bounds));
}

// In rigorous mode a box over which ln is nowhere defined is outside the domain of f, with no
// search; the explanation leaves the fault flags as it found them.
TEST(BoxExplanation, OutsideTheDomainAndTheFlagsKept) {
    const example_run run =
        pave_texts({"ln(x)", "y", "-1", "1", "0", "1"}, 0.05, rounding_mode::rigorous);
    const explained_run seen = explain_sample(run, 6);
    EXPECT_GT(seen.boxes_by_degree.count(outside_domain), 0u);
    std::feclearexcept(FE_ALL_EXCEPT);
    raise_fp_faults(FE_OVERFLOW);
    const map_formulas f = map_of("x^125", "y");
    const box_explanation e =
        explain_box(f, make_box(0.003, 0.0031, 0, 1), make_box(0.003, 0.0031, 0, 1), 0.001);
    EXPECT_EQ(e.outcome, test_outcome::cluster_unproven);
    ASSERT_EQ(e.clusters.size(), 1u);
    EXPECT_EQ(e.clusters[0].step, proof_step::fault);
    EXPECT_EQ(raised_fp_faults(), FE_OVERFLOW);
    std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace

} // namespace vantrelo
