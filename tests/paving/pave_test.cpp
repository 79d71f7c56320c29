#include "formulas.h"
#include "interval/fp_fault.h"
#include "paving/headless_window.h"
#include "paving/pave.h"
#include "paving/paving_run.h"
#include "paving/preimage.h"
#include "paving/raster_canvas.h"
#include "paving/subtree_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vantrelo {

namespace {

std::string text(const box &b) {
    std::ostringstream out;
    out << "[" << b[1].lower() << "," << b[1].upper() << "]x[" << b[2].lower() << ","
        << b[2].upper() << "]";
    return out.str();
}

class Pave : public testing::Test {
  protected:
    raster_canvas surface{100, 100};
    std::vector<std::string> examined;
    std::vector<std::string> drawn;
    run_inputs run;
    pave_options &options = run.options;

    void SetUp() override {
        run.domain_frame.paint_box = &surface;
        run.domain_frame.x_range = interval(0, 1);
        run.domain_frame.y_range = interval(0, 1);
        options.on_drawn = [this](const box &b, int degree) {
            drawn.push_back(text(b) + " " + std::to_string(degree));
        };
    }

    void pave_domain(const box &X) {
        run.domain = X;
        pave(run);
    }

    // Every examined box gets the degree the function gives; the visits are recorded.
    void use_degree(std::function<int(const box &)> degree) {
        options.degree = [this, degree](const box &, const box &a) {
            examined.push_back(text(a));
            return degree(a);
        };
    }
};

TEST_F(Pave, BreadthFirstLowerHalfFirst) {
    use_degree([](const box &) { return 0; });
    options.epsilon = 0.3;
    pave_domain(make_box(0, 1, 0, 1));
    const std::vector<std::string> expected_examined = {
        "[0,1]x[0,1]",        "[0,0.5]x[0,1]",      "[0.5,1]x[0,1]",      "[0,0.5]x[0,0.5]",
        "[0,0.5]x[0.5,1]",    "[0.5,1]x[0,0.5]",    "[0.5,1]x[0.5,1]",    "[0,0.25]x[0,0.5]",
        "[0.25,0.5]x[0,0.5]", "[0,0.25]x[0.5,1]",   "[0.25,0.5]x[0.5,1]", "[0.5,0.75]x[0,0.5]",
        "[0.75,1]x[0,0.5]",   "[0.5,0.75]x[0.5,1]", "[0.75,1]x[0.5,1]",
    };
    EXPECT_EQ(examined, expected_examined);
    ASSERT_EQ(drawn.size(), 16u) << "the boxes no wider than 0.3 are undecided";
    EXPECT_EQ(drawn.front(), "[0,0.25]x[0,0.25] 0");
    EXPECT_EQ(drawn[1], "[0,0.25]x[0.25,0.5] 0");
    EXPECT_EQ(drawn.back(), "[0.75,1]x[0.75,1] 0");
}

TEST_F(Pave, DegreesPickColoursAndFiveOrMoreIsDropped) {
    // The four quarters get degrees 1, 2, 3 and 5 by their lower-left corner.
    use_degree([](const box &a) {
        if (width(a) > 0.5)
            return 0;
        const bool right = a[1].lower() >= 0.5;
        const bool top = a[2].lower() >= 0.5;
        return right ? (top ? 5 : 3) : (top ? 2 : 1);
    });
    pave_domain(make_box(0, 1, 0, 1));
    const std::vector<std::string> expected = {"[0,0.5]x[0,0.5] 1", "[0,0.5]x[0.5,1] 2",
                                               "[0.5,1]x[0,0.5] 3"};
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(surface.pixel(20, 80), clRed);
    EXPECT_EQ(surface.pixel(20, 20), clFuchsia);
    EXPECT_EQ(surface.pixel(80, 80), clBlack);
    EXPECT_EQ(surface.pixel(80, 20), clWhite) << "a degree of 5 leaves the background";
}

TEST_F(Pave, SmallDomainIsOneYellowBoxWithoutExamination) {
    use_degree([](const box &) { return 1; });
    pave_domain(make_box(0, 0.001, 0, 0.0005));
    EXPECT_TRUE(examined.empty());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], "[0,0.001]x[0,0.0005] 0");
}

TEST_F(Pave, WidthJustAboveEpsilonIsExamined) {
    use_degree([](const box &) { return 4; });
    pave_domain(make_box(0, 0.0010000001, 0, 0.001));
    EXPECT_EQ(examined.size(), 1u);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].back(), '4');
}

// A picture no one will look at is left unpainted, but the boxes and their order are the run's,
// and a frame whose scale faults still ends the run at its first box.
TEST_F(Pave, SurfaceThatKeepsNothingSettlesTheSameBoxesAndMeetsTheScalesFault) {
    use_degree([](const box &a) { return a[1].lower() < 0.5 ? 0 : 2; });
    options.epsilon = 0.1;
    pave_domain(make_box(0, 1, 0, 1));
    const std::vector<std::string> on_pixels = drawn;
    const raster_canvas before = surface;

    unkept_canvas unkept(100, 100);
    run.domain_frame.paint_box = &unkept;
    drawn.clear();
    pave_domain(make_box(0, 1, 0, 1));
    EXPECT_EQ(drawn, on_pixels);
    EXPECT_GT(drawn.size(), 16u);
    EXPECT_NE(before.pixels(), raster_canvas(100, 100).pixels()) << "the kept surface was painted";

    for (canvas *c : std::initializer_list<canvas *>{&surface, &unkept}) {
        run.domain_frame.paint_box = c;
        run.domain_frame.y_range = interval(3, 3);
        drawn.clear();
        EXPECT_THROW(pave_domain(make_box(0, 1, 0, 1)), arithmetic_fault);
        EXPECT_TRUE(drawn.empty());
    }
}

TEST_F(Pave, StopBetweenBoxesKeepsWhatWasDrawn) {
    std::atomic<bool> stop = false;
    options.stop = &stop;
    use_degree([&stop](const box &a) {
        if (a[1].width() < 1)
            stop = true;
        return a[1].width() < 1 ? 1 : 0;
    });
    pave_domain(make_box(0, 1, 0, 1));
    EXPECT_EQ(drawn, std::vector<std::string>{"[0,0.5]x[0,1] 1"});
}

// Each box bisected adds one box to the list, each box drawn takes one off: the box that would take
// it past its part of the budget is the last examined, and the boxes drawn before it stay drawn.
TEST_F(Pave, MemoryBudgetStopsBeforeTheListPassesIt) {
    use_degree([](const box &a) { return a[1].lower() >= 0.5 && width(a) < 0.6 ? 1 : 0; });
    options.epsilon = 1e-9;
    options.max_memory_bytes = 65'536;
    std::string error;
    std::optional<budget> which;
    try {
        pave_domain(make_box(0, 1, 0, 1));
    } catch (const budget_exceeded &stop) {
        error = stop.what();
        which = stop.which();
    }
    EXPECT_EQ(which, budget::memory);
    EXPECT_EQ(error, "the work list would pass 32.8 kB (of a 65.5 kB memory budget): raise "
                     "epsilon or narrow the domain");
    const std::size_t list_bytes = memory_budget(options) - tree_budget(options);
    EXPECT_GE(list_bytes, 32'768u) << "the tree takes half, in whole pairs";
    EXPECT_LT(list_bytes, 32'768u + kept_pair_bytes) << "the tree takes half, in whole pairs";
    const std::size_t drawn_count = drawn.size();
    EXPECT_EQ(examined.size() - 2 * drawn_count, list_bytes / paving_run::waiting_box_bytes);
    EXPECT_GT(drawn_count, 0u);
}

TEST_F(Pave, TimeBudgetStopsBetweenBoxes) {
    use_degree([](const box &) { return 0; });
    options.epsilon = 1e-9;
    options.max_seconds = 0.05;
    options.max_memory_bytes = 1'000'000'000;
    std::string error;
    std::optional<budget> which;
    try {
        pave_domain(make_box(0, 1, 0, 1));
    } catch (const budget_exceeded &stop) {
        error = stop.what();
        which = stop.which();
    }
    EXPECT_EQ(which, budget::time);
    EXPECT_EQ(error, "stopped after 0.05 s (--max-seconds)");
    EXPECT_FALSE(examined.empty());
}

TEST_F(Pave, ProgressCountsDrawnAndWaitingBoxes) {
    use_degree([](const box &a) { return a[1].width() < 1 ? 2 : 0; });
    std::vector<pave_progress> reports;
    options.on_progress = [&reports](const pave_progress &p) { reports.push_back(p); };
    pave_domain(make_box(0, 1, 0, 1));
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].waiting, 2);
    EXPECT_EQ(reports[2].waiting, 0);
    EXPECT_EQ(reports[2].drawn[2], 2);
}

// Where the halves of a box on the last level wait as one entry in a list of the fast engine,
// they count as two boxes, and the entry gives back the box that bisection cuts into them, bit for
// bit; halves wide enough to test wait apart, with what is known of their tests.
TEST(SubtreeList, HalvesTooSmallToTestWaitAsOneEntryCountedAsTwoBoxes) {
    subtree_list list(0.35);
    const box whole = make_box(0.1, 0.7, -0.3, 0.0);
    list.queue_halves(whole, {});
    EXPECT_EQ(list.entries(), 1u);
    EXPECT_EQ(list.boxes(), 2u);
    const stored_box entry = list.take();
    EXPECT_TRUE(entry.holds_both_halves());
    const box taken = entry.unpacked();
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(taken[i].lo, whole[i].lo);
        EXPECT_EQ(taken[i].hi, whole[i].hi);
        EXPECT_EQ(taken[i].non_degenerate, whole[i].non_degenerate);
    }
    EXPECT_EQ(list.boxes(), 0u);

    std::array<known_tests, 2> halves;
    halves[1].set(0, known_test(3, 0));
    list.queue_halves(make_box(0, 1, 0, 1), halves);
    EXPECT_EQ(list.boxes(), 2u);
    const stored_box lower = list.take();
    EXPECT_FALSE(lower.holds_both_halves());
    EXPECT_EQ(lower.unpacked()[1].upper(), 0.5);
    EXPECT_FALSE(lower.test().known());
    EXPECT_EQ(list.take().test().degree(), 3);
    EXPECT_TRUE(list.empty());
}

// A test made before its box is taken keeps its degree; the degrees above those drawn all settle
// alike, so they are kept as one, however many preimages a test proves. A test that faulted is
// kept as unknown, to be made again when its box is taken.
TEST(KnownTest, KeepsDegreeAndLeavesAFaultedTestUnknown) {
    struct row {
        int degree, faults;
        bool known;
        int kept;
    };
    const int all_faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
    const row rows[] = {{outside_domain, 0, true, outside_domain},
                        {0, 0, true, 0},
                        {4, 0, true, 4},
                        {5, 0, true, 5},
                        {135, 0, true, 5},
                        {100'000, 0, true, 5},
                        {0, FE_INVALID, false, 0},
                        {1, FE_DIVBYZERO | FE_OVERFLOW, false, 0},
                        {100'000, all_faults, false, 0},
                        {outside_domain, FE_OVERFLOW, false, 0}};
    for (const row &r : rows) {
        const known_test k(r.degree, r.faults);
        EXPECT_EQ(k.known(), r.known) << r.degree << " " << r.faults;
        if (r.known) {
            EXPECT_EQ(k.degree(), r.kept) << r.degree;
        }
        EXPECT_EQ(known_test::from_bits(k.bits()).bits(), k.bits());
    }
    EXPECT_FALSE(known_test().known());
}

// Each outcome keeps its own place among the fifteen, and a half takes its share of each level.
TEST(KnownTests, EachHalfKeepsWhatWasFoundBelowIt) {
    known_tests below;
    for (int k = 0; k < known_tests::size; ++k)
        below.set(k, known_test(k % 6 - 1, 0));
    for (int k = 0; k < known_tests::size; ++k)
        ASSERT_EQ(below.at(k).degree(), k % 6 - 1) << k;
    // Level by level, breadth first: the lower half's share of each level, then the upper's.
    const int from[2][7] = {{1, 3, 4, 7, 8, 9, 10}, {2, 5, 6, 11, 12, 13, 14}};
    for (int i = 0; i < 2; ++i) {
        const known_tests half = below.half(i);
        for (int k = 0; k < known_tests::size; ++k) {
            if (k < 7) {
                EXPECT_EQ(half.at(k).degree(), below.at(from[i][k]).degree()) << i << " " << k;
            } else {
                EXPECT_FALSE(half.at(k).known()) << i << " " << k;
            }
        }
    }
}

// A box keeps its outcomes in the list with its bounds and flags, all of them bit for bit.
TEST(StoredBox, KeepsBoxAndOutcomes) {
    box b = make_box(-0.5, 0.25, 1, 1);
    b[2].partial = true;
    known_tests known;
    known.set(0, known_test(0, 0));
    known.set(known_tests::size - 1, known_test(100, 0));
    const stored_box s(b, known);
    const box back = s.unpacked();
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(back[i].lo, b[i].lo);
        EXPECT_EQ(back[i].hi, b[i].hi);
        EXPECT_EQ(back[i].non_degenerate, b[i].non_degenerate);
        EXPECT_EQ(back[i].partial, b[i].partial);
        EXPECT_EQ(back[i].empty, b[i].empty);
    }
    EXPECT_EQ(back.empty, b.empty);
    EXPECT_EQ(s.test().degree(), 0);
    EXPECT_EQ(s.halves()[1].at(known_tests::size / 2 - 1).degree(), 5);
}

// A half whose test, made ahead, proved hundreds of preimages is not drawn when it is taken.
TEST_F(Pave, HalfTestedAheadWithHundredsOfPreimagesIsNotDrawn) {
    run.domain = make_box(0, 1, 0, 1);
    paving_run list(run);
    const box whole = list.take();
    std::array<known_tests, 2> halves;
    halves[0].set(0, known_test(135, 0));
    list.settle(whole, 0, halves);
    const stored_box lower = list.take_stored();
    ASSERT_TRUE(lower.test().known());
    list.settle(lower.unpacked(), lower.test().degree());
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(surface.pixel(20, 50), clWhite);
}

struct bisectable_row {
    double x1, x2, y1, y2, epsilon;
    const char *refusal; // empty when the domain is paved
};

// Where neighbouring doubles lie more than epsilon / 2 apart, a half can come out as wide as its
// box and the paving would cut it forever: such a domain is refused before anything is drawn.
TEST_F(Pave, DomainThatBisectionCannotCutDownToEpsilonIsRefused) {
    const double one_step = std::nextafter(1.0, 2.0) - 1.0;
    const bisectable_row rows[] = {
        {0, 1, 0, 1, 0.001, ""},
        {0, 1, -1, 0, 2 * one_step, ""},
        {0, 1, -1, 0, 1.5 * one_step,
         "bound 1 of [x] is too large to cut boxes down to width 3.33066907387547E-16"},
        {1e15, 1.0000000001e15, 0, 0.2, 0.1,
         "bound 1.0000000001E15 of [x] is too large to cut boxes down to width 0.1"},
        {-1, 1, -1e13, 0, 0.001,
         "bound -10000000000000 of [y] is too large to cut boxes down to width 0.001"},
        {std::nan(""), 1, 0, 1, 0.001, "bound NAN of [x] is not a finite number"},
    };
    use_degree([](const box &) { return 1; });
    for (const bisectable_row &row : rows) {
        SCOPED_TRACE(row.refusal);
        drawn.clear();
        options.epsilon = row.epsilon;
        std::string refusal;
        try {
            pave_domain(make_box(row.x1, row.x2, row.y1, row.y2));
        } catch (const domain_refused &error) {
            refusal = error.what();
        }
        EXPECT_EQ(refusal, row.refusal);
        EXPECT_EQ(drawn.size(), refusal.empty() ? 1u : 0u);
    }
}

TEST_F(Pave, RealDegreesOfTheIdentity) {
    run.formulas = map_of("x", "y");
    pave_domain(make_box(0, 1, 0, 1));
    EXPECT_EQ(drawn, std::vector<std::string>{"[0,1]x[0,1] 1"});
}

std::vector<std::string> drawn_boxes(const map_formulas &f, const box &X, pave_options options) {
    std::vector<std::string> drawn;
    options.epsilon = 0.04;
    options.on_drawn = [&drawn](const box &b, int degree) {
        drawn.push_back(text(b) + " " + std::to_string(degree));
    };
    pave(f, X, options);
    return drawn;
}

// A test that stops at a region whose Jacobian enclosure cannot be regular draws what the whole
// search draws, on maps where it stops often.
TEST(PaveEarlyExit, DrawsWhatTheWholeSearchDraws) {
    const std::pair<const char *, const char *> maps[] = {
        {"0", "0"},
        {"x", "x"},
        {"x^2", "y^2"},
        {"x^3-3*x*y^2", "3*x^2*y-y^3"},
        {"x*y", "x+y"},
        {"sin(x)-sin(x)", "y-y"},
        {"sin(3*x)", "x*cos(2*y)"},
        {"exp(x)*y", "ln(y+2)+x"},
        {"1/(x+2)", "sqrt(y+1)*x"},
        {"tan(x)", "atan(x*y)"},
        {"sinh(x)+cosh(y)", "x^-2+y"},
    };
    const box X = make_box(-1, 1, -0.5, 0.5);
    for (const auto &[f1, f2] : maps) {
        SCOPED_TRACE(std::string(f1) + " ; " + f2);
        const map_formulas f = map_of(f1, f2);
        pave_options whole;
        whole.degree = [&f](const box &domain, const box &a) {
            const box Y = image_box(f, a);
            return proven_count(f, candidate_clusters(f, domain, Y, width(a)), Y);
        };
        pave_options early;
        early.engine = paving_engine::reference;
        const std::vector<std::string> drawn = drawn_boxes(f, X, early);
        EXPECT_EQ(drawn, drawn_boxes(f, X, whole));
        EXPECT_FALSE(drawn.empty());
    }
}

// A notice that throws (as building it may when memory has run out) ends the run with its
// exception: the helpers that did start are stopped first, rather than left running.
TEST(PaveThreads, ANoticeThatThrowsEndsTheRun) {
    pave_options options;
    options.threads = 3;
    options.helpers_that_start = 1;
    options.on_notice = [](const std::string &notice) { throw std::runtime_error(notice); };
    std::string error;
    try {
        pave(map_of("x^2", "y^2"), make_box(-1, 1, -1, 1), options);
    } catch (const std::runtime_error &notice) {
        error = notice.what();
    }
    EXPECT_EQ(error, "only 2 of 3 threads could start");
}

} // namespace

} // namespace vantrelo
