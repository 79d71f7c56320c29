// The fast engine draws exactly the boxes of the reference engine, in the same order and with the
// same degrees, and ends on the same fault after the same boxes.
#include "paving/headless_window.h"
#include "paving/run_driver.h"
#include "random_formulas.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <atomic>

#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace vantrelo {

namespace {

struct drawn_box {
    double bounds[4];
    int degree;
    bool operator==(const drawn_box &other) const {
        return std::memcmp(bounds, other.bounds, sizeof bounds) == 0 && degree == other.degree;
    }
};

struct paving_record {
    std::vector<drawn_box> boxes;
    std::vector<long> waiting; // as each progress report gives it
    std::string error;         // what ended the run early, if anything
    std::vector<std::string> notices;
};

struct map_case {
    std::string f1, f2, x_lo, x_hi, y_lo, y_hi;
    double epsilon = paving_epsilon;
    std::size_t kept_pairs = pave_options().kept_pairs;
    std::size_t max_memory_bytes = 0;
    std::optional<unsigned> helpers_that_start = std::nullopt;
    rounding_mode rounding = rounding_mode::nearest;
    std::size_t stop_after = 0; // the user asks to stop as this many boxes are drawn; 0: never
};

map_case rigorous(map_case m) {
    m.rounding = rounding_mode::rigorous;
    return m;
}

paving_record pave_with(const map_case &m, paving_engine engine, unsigned threads) {
    headless_window window({m.f1, m.f2, m.x_lo, m.x_hi, m.y_lo, m.y_hi});
    paving_record record;
    run_settings settings;
    settings.latex_folder = scratch_folder();
    settings.rounding = m.rounding;
    pave_options &options = settings.options;
    options.epsilon = m.epsilon;
    options.engine = engine;
    options.threads = threads;
    options.kept_pairs = m.kept_pairs;
    options.max_memory_bytes = m.max_memory_bytes;
    options.helpers_that_start = m.helpers_that_start;
    options.on_notice = [&record](const std::string &notice) { record.notices.push_back(notice); };
    std::atomic<bool> stop = false;
    options.stop = &stop;
    options.on_drawn = [&record, &stop, &m](const box &b, int degree) {
        record.boxes.push_back({{b[1].lower(), b[1].upper(), b[2].lower(), b[2].upper()}, degree});
        if (record.boxes.size() == m.stop_after)
            stop = true;
    };
    options.on_progress = [&record](const pave_progress &p) {
        record.waiting.push_back(p.waiting);
    };
    try {
        run_sivia(window, settings);
    } catch (const std::exception &error) {
        record.error = error.what();
    }
    return record;
}

// The fast engine on 1 and 3 threads against the reference engine's paving of m.
void expect_same_as(const map_case &m, const paving_record &reference) {
    SCOPED_TRACE(m.f1 + " ; " + m.f2 + " over [" + m.x_lo + ", " + m.x_hi + "] x [" + m.y_lo +
                 ", " + m.y_hi + "]" + (m.rounding == rounding_mode::rigorous ? ", rigorous" : ""));
    for (const unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        const paving_record fast = pave_with(m, paving_engine::fast, threads);
        EXPECT_EQ(fast.error, reference.error);
        ASSERT_EQ(fast.boxes.size(), reference.boxes.size());
        EXPECT_TRUE(fast.boxes == reference.boxes) << "same count, different boxes";
        EXPECT_TRUE(fast.waiting == reference.waiting) << "the progress reports differ";
    }
}

void expect_same_paving(const map_case &m) {
    expect_same_as(m, pave_with(m, paving_engine::reference, 1));
}

const map_case the_three_examples[] = {
    {"x^2", "y^2", "-1", "1", "-0.1", "0.1"},
    {"x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", "-4", "4", "0", ".2"},
    {"(1-y)*Cos(x)+1/2*x", "(1-y)*Sin(x)", "-1", "4", "0", ".1"},
};

TEST(Engines, TheThreeExamples) {
    for (const map_case &m : the_three_examples)
        expect_same_paving(m);
}

TEST(Engines, TheThreeExamplesRigorous) {
    for (const map_case &m : the_three_examples)
        expect_same_paving(rigorous(m));
}

// A tree that may keep only a few hundred nodes makes the rest for one test and drops them.
TEST(Engines, TreeBudgetSpent) {
    map_case m{"x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", "-4", "4", "0", ".2", 0.01};
    m.kept_pairs = 300;
    expect_same_paving(m);
}

// Fine boxes on small domains, with a tree that keeps few nodes: the deep levels are made for one
// test and dropped, as in a fine paving of a whole domain.
TEST(Engines, FineBoxesWithTheTreeBudgetSpent) {
    const map_case cases[] = {
        {"x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", "0.5", "0.504", "0.1", "0.102", 0.00003},
        {"(1-y)*Cos(x)+1/2*x", "(1-y)*Sin(x)", "1.5", "1.504", "0.05", "0.052", 0.00003},
        {"x^2", "y^2", "-0.002", "0.002", "-0.0002", "0.0002", 0.00001},
    };
    for (map_case m : cases) {
        m.kept_pairs = 200;
        expect_same_paving(m);
        expect_same_paving(rigorous(m));
    }
}

// A small memory budget stops both engines at the same box, and leaves the fast engine's tree
// only a few thousand pairs.
TEST(Engines, MemoryBudgetStopsAtTheSameBox) {
    map_case m{"x^2", "y^2", "-1", "1", "-0.1", "0.1"};
    m.max_memory_bytes = 2'000'000;
    expect_same_paving(m);
    const paving_record fast = pave_with(m, paving_engine::fast, 2);
    EXPECT_EQ(fast.error,
              "the work list would pass 1.0 MB (of a 2.0 MB memory budget): raise epsilon or "
              "narrow the domain");
    EXPECT_FALSE(fast.boxes.empty());
}

// A stop asked as a box is drawn ends both engines after that box, wherever it falls: while the
// drawing thread paves alone or once the threads share the list, on a box tested as it is taken or
// ahead, or on either half of a last-level pair that waited as one entry.
TEST(Engines, AStopEndsBothEnginesAfterTheSameBox) {
    map_case m{"x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", "0.5", "0.6", "0.1", "0.15", 0.0005};
    const std::size_t boxes = pave_with(m, paving_engine::reference, 1).boxes.size();
    ASSERT_GT(boxes, 40u);
    for (const std::size_t k : {std::size_t{1}, boxes / 3, boxes / 2, boxes - 3, boxes - 2}) {
        SCOPED_TRACE(k);
        m.stop_after = k;
        const paving_record reference = pave_with(m, paving_engine::reference, 1);
        EXPECT_EQ(reference.boxes.size(), k);
        expect_same_as(m, reference);
    }
}

// Helpers that cannot start leave the work to the threads that did, and the caller is told.
TEST(Engines, HelpersThatCannotStartLeaveTheWorkToTheOthers) {
    map_case m{"x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", "-4", "4", "0", ".2", 0.01};
    for (const unsigned started : {0u, 1u}) {
        SCOPED_TRACE(started);
        m.helpers_that_start = started;
        expect_same_paving(m);
        for (const unsigned threads : {2u, 3u}) {
            std::vector<std::string> told;
            if (started + 1 < threads) {
                told.push_back("only " + std::to_string(started + 1) + " of " +
                               std::to_string(threads) + " threads could start");
            }
            EXPECT_EQ(pave_with(m, paving_engine::fast, threads).notices, told);
        }
    }
}

// Logarithms, roots and quotients undefined inside the domain, and maps whose enclosures
// overflow: the second must end on the same fault after the same boxes.
TEST(Engines, UndefinedRegionsAndFaults) {
    const map_case cases[] = {
        {"ln(x)", "y", "-1", "1", "0", "1", 0.05},
        {"sqrt(x)+y", "x*y", "-1", "2", "-1", "1", 0.05},
        {"1/x", "y/(x+y)", "-1", "1", "-1", "1", 0.05},
        {"x", "ln(y)^8", "0", "1", "0", "1", 0.05},
        {"exp(exp(exp(x)))", "y", "0", "3", "0", "1", 0.05},
        {"sinh(x^3)", "tan(y)", "-3", "3", "0", "2", 0.05},
    };
    for (const map_case &m : cases)
        expect_same_paving(m);
}

// Near x = 0 the determinant of x^125 is subnormal and its inverse overflows: a fault of the
// proof's own arithmetic, which leaves those boxes unproven instead of ending the run.
TEST(Engines, ProofFaultsDoNotEndTheRun) {
    const map_case m{"x^125", "y", "0", "0.02", "-0.01", "0.01"};
    expect_same_paving(m);
    const paving_record reference = pave_with(m, paving_engine::reference, 1);
    EXPECT_EQ(reference.error, "");
    EXPECT_FALSE(reference.boxes.empty());
}

// Maps whose Jacobian is singular everywhere or along a curve: tests stop at a singular region.
TEST(Engines, DegenerateMaps) {
    const map_case cases[] = {
        {"0", "0", "-1", "1", "-0.1", "0.1", 0.01},
        {"x", "x", "-1", "1", "-1", "1", 0.04},
        {"x^2+y^2", "2*x^2+2*y^2", "-1", "1", "-1", "1", 0.04},
        {"x^3-3*x*y^2", "3*x^2*y-y^3", "-1", "1", "-1", "1", 0.05},
    };
    for (const map_case &m : cases)
        expect_same_paving(m);
}

map_case random_map(formula_maker &formulas, std::mt19937 &rng) {
    std::uniform_real_distribution<double> corner(-3.0, 2.0);
    std::uniform_real_distribution<double> side(0.1, 1.5);
    const double x_lo = corner(rng), y_lo = corner(rng);
    return {formulas.next(3),
            formulas.next(3),
            std::to_string(x_lo),
            std::to_string(x_lo + side(rng)),
            std::to_string(y_lo),
            std::to_string(y_lo + side(rng)),
            0.05};
}

TEST(Engines, RandomMapsAndDomains) {
    formula_maker formulas(7);
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round)
        expect_same_paving(random_map(formulas, rng));
}

TEST(Engines, RandomMapsRigorous) {
    formula_maker formulas(17);
    std::mt19937 rng(19);
    for (int round = 0; round < 30; ++round)
        expect_same_paving(rigorous(random_map(formulas, rng)));
}

int count_of_degree(const paving_record &record, int degree) {
    int count = 0;
    for (const drawn_box &b : record.boxes)
        count += b.degree == degree ? 1 : 0;
    return count;
}

// Rounding outward, nothing faults: functions undefined over part of the domain leave boxes
// outside the domain of f (ln and sqrt of negative x), and the maps that overflowed end normally.
TEST(Engines, RigorousRunsHaveNoFaults) {
    const struct {
        map_case m;
        bool outside;
    } cases[] = {
        {{"ln(x)", "y", "-1", "1", "0", "1", 0.05}, true},
        {{"sqrt(x)+y", "x*y", "-1", "2", "-1", "1", 0.05}, true},
        {{"1/x", "y/(x+y)", "-1", "1", "-1", "1", 0.05}, false},
        {{"exp(exp(exp(x)))", "y", "0", "3", "0", "1", 0.05}, false},
        {{"sinh(x^3)", "tan(y)", "-3", "3", "0", "2", 0.05}, false},
        {{"x^125", "y", "0", "0.02", "-0.01", "0.01"}, false},
    };
    for (const auto &c : cases) {
        const map_case m = rigorous(c.m);
        expect_same_paving(m);
        const paving_record record = pave_with(m, paving_engine::fast, 2);
        EXPECT_EQ(record.error, "") << m.f1;
        EXPECT_EQ(count_of_degree(record, outside_domain) > 0, c.outside) << m.f1;
    }
}

// A high power of a logarithm overflows wherever the logarithm's argument may reach 0 or below.
TEST(Engines, RandomMapsEndingOnFaults) {
    formula_maker formulas(5);
    std::mt19937 rng(3);
    int faults = 0;
    for (int round = 0; round < 12; ++round) {
        map_case m = random_map(formulas, rng);
        m.f2 = "x*ln(" + m.f2 + ")^7";
        expect_same_paving(m);
        faults += pave_with(m, paving_engine::fast, 2).error.empty() ? 0 : 1;
    }
    EXPECT_GT(faults, 0);
}

} // namespace

} // namespace vantrelo
