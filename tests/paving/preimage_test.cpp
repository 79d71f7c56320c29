#include "formulas.h"
#include "interval/fp_fault.h"
#include "paving/preimage.h"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <string>
#include <vector>

namespace vantrelo {

namespace {

struct count_case {
    const char *name;
    const char *f1;
    const char *f2;
    box X;
    box Y;
    double eps;
    int degree;
    const char *fault = ""; // a fault that ends the run, if any
};

TEST(Preimage, CountPreimages) {
    const count_case rows[] = {
        {"target missed: no cluster", "x", "y", make_box(0, 1, 0, 1), make_box(5, 6, 5, 6), 0.1, 0},
        {"eps wider than the domain: X is the one cluster", "x", "y", make_box(0, 1, 0, 1),
         make_box(0.2, 0.3, 0.2, 0.3), 1, 1},
        {"two preimages of a fold", "x^2", "y", make_box(-1, 1, 0, 1),
         make_box(0.25, 0.26, 0.5, 0.51), 0.01, 2},
        {"singular Jacobian on x = 0", "x^2", "y", make_box(-1, 1, 0, 1),
         make_box(0, 0.01, 0.5, 0.51), 0.01, 0},
        {"determinant [0, 2] touches 0", "x^2", "y", make_box(0, 1, 0, 1), make_box(0, 1, 0, 1), 1,
         0},
        // The image is defined (exp reads the empty root as 0), dF1/dy is not.
        {"undefined Jacobian entry", "x+exp(sqrt(y-5))", "y", make_box(0, 1, 0, 1),
         make_box(1, 2, 0, 1), 1, 0},
    };
    for (const count_case &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(count_preimages(map_of(r.f1, r.f2), r.X, r.Y, r.eps), r.degree);
    }
}

// A fault in the proof's own arithmetic leaves the test unproven (degree 0) and the flags as they
// were before it, pre-raised ones included; a fault in the enclosure of a formula still ends the
// run. Each row's domain is its one cluster.
TEST(Preimage, ProofFaultsLeaveTheTestUnprovenFormulaFaultsEndTheRun) {
    const count_case rows[] = {
        {"1/det overflows: det is about 1e-311", "x^125", "y", make_box(0.003, 0.0031, 0, 1),
         make_box(0, 1, 0, 1), 1, 0},
        {"the cluster's midpoint overflows", "x", "y", make_box(1e308, 1.7e308, 0, 1),
         make_box(1e308, 1.7e308, 0, 1), 1e308, 0},
        {"f(m) - Y overflows", "x*1e308", "y", make_box(0.5, 1.7, 0, 1),
         make_box(-1.7e308, 1.7e308, 0, 1), 2, 0},
        {"the image enclosure overflows", "x^1000", "y", make_box(2, 3, 0, 1), make_box(0, 1, 0, 1),
         1, 0, "overflow"},
        {"the Jacobian enclosure overflows", "x^1000", "y", make_box(2, 2.03, 0, 1),
         make_box(0, 1e308, 0, 1), 1, 0, "overflow"},
    };
    for (const count_case &r : rows) {
        SCOPED_TRACE(r.name);
        for (const int before : {0, FE_DIVBYZERO}) {
            SCOPED_TRACE(before);
            const fp_fault_scope scope;
            raise_fp_faults(before);
            const int degree = count_preimages(map_of(r.f1, r.f2), r.X, r.Y, r.eps);
            const int raised = raised_fp_faults();
            if (*r.fault == 0) {
                EXPECT_EQ(degree, r.degree);
                EXPECT_EQ(raised, before);
                continue;
            }
            std::string fault;
            try {
                throw_fp_faults(raised & ~before);
            } catch (const arithmetic_fault &error) {
                fault = error.what();
            }
            EXPECT_EQ(fault, r.fault);
        }
    }
}

TEST(Preimage, RegularityNeedsZeroOutsideTheDeterminant) {
    box jac(4, true);
    jac[1] = interval(0, 2);
    jac[2] = interval(0.0);
    jac[3] = interval(0.0);
    jac[4] = interval(1.0);
    EXPECT_FALSE(is_regular(jac));
    jac[1] = interval(0.5, 2);
    EXPECT_TRUE(is_regular(jac));
}

TEST(Preimage, CramerSolveOfAKnownSystem) {
    box jac(4, true);
    jac[1] = interval(2.0);
    jac[2] = interval(1.0);
    jac[3] = interval(0.0);
    jac[4] = interval(4.0);
    box r(2, true);
    r[1] = interval(5.0);
    r[2] = interval(8.0);
    const box s = cramer_solve(jac, r);
    EXPECT_DOUBLE_EQ(s[1].lower(), 1.5);
    EXPECT_DOUBLE_EQ(s[2].lower(), 2.0);
}

TEST(Preimage, NewtonImageEqualToTheClusterPasses) {
    // For the identity and Y = X, the Newton image of X is X itself.
    const box X = make_box(0, 1, 0, 1);
    EXPECT_EQ(count_preimages(map_of("x", "y"), X, X, 1), 1);
}

TEST(Preimage, ClustersThatStillMeetProveNothing) {
    // Both clusters hold the one preimage of Y under the identity and both pass the Newton
    // test: counting them would report two preimages where there is one.
    const map_formulas identity = map_of("x", "y");
    const box Y = make_box(0.4, 0.6, 0.4, 0.6);
    tab_disjoint clusters;
    clusters.push_back(make_box(0, 1, 0, 1));
    clusters.push_back(make_box(0.3, 0.7, 0.3, 2));
    EXPECT_EQ(proven_count(identity, clusters, Y), 0);
    clusters.pop_back();
    EXPECT_EQ(proven_count(identity, clusters, Y), 1);
}

std::vector<std::array<double, 4>> bounds_of(const tab_disjoint &clusters) {
    std::vector<std::array<double, 4>> bounds;
    for (const box &c : clusters)
        bounds.push_back({c[1].lower(), c[1].upper(), c[2].lower(), c[2].upper()});
    return bounds;
}

struct promising_case {
    const char *name;
    const char *f1;
    const char *f2;
    double eps;
    bool cut_short;
};

// Over [0, 1] x [0, 1] with Y = [0, 1] x [0, 1]: a test stops once it has gathered more than
// regions_before_looking regions and one of them has a singular Jacobian enclosure.
TEST(Preimage, PromisingClustersStopAtASingularRegionPastTheFirstOnes) {
    const promising_case rows[] = {
        {"constant map, 4 regions", "0", "0", 0.5, false},
        {"constant map, 64 regions", "0", "0", 0.125, true},
        {"identity, 64 regions", "x", "y", 0.125, false},
        {"fold on x = 0, 64 regions", "x^2", "y", 0.125, true},
        {"singular map of sines", "sin(x)-sin(x)", "y", 0.125, true},
        {"regular map of sines", "sin(x)", "y", 0.125, false},
    };
    const box square = make_box(0, 1, 0, 1);
    for (const promising_case &r : rows) {
        SCOPED_TRACE(r.name);
        const map_formulas f = map_of(r.f1, r.f2);
        const std::optional<tab_disjoint> promising = promising_clusters(f, square, square, r.eps);
        EXPECT_EQ(!promising, r.cut_short);
        if (promising) {
            EXPECT_EQ(bounds_of(*promising),
                      bounds_of(candidate_clusters(f, square, square, r.eps)));
        }
    }
}

TEST(Preimage, TouchingImageKeepsACandidate) {
    const tab_disjoint clusters =
        candidate_clusters(map_of("x", "y"), make_box(0, 1, 0, 1), make_box(1, 2, 1, 2), 0.5);
    ASSERT_EQ(clusters.size(), 1u);
    EXPECT_EQ(clusters[0][1].lower(), 0.5);
    EXPECT_EQ(clusters[0][2].lower(), 0.5);
}

} // namespace

} // namespace vantrelo
