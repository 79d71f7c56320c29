/*
 * Texts are typed into a headless window, a run is prepared from them, and the tests look at the
 * resulting domain, frames, formulas and LaTeX files. Each call of prepare reads the texts afresh,
 * so one test can go through many runs, with the window and the folder carrying over what the last
 * one left. Refused bounds and formulas arrive as exceptions, after which no LaTeX file may have
 * appeared. A LaTeX file that cannot be written is only listed in the result, and the run goes on.
 * The last test also carries out the paving.
 */
#include "deep_formulas.h"
#include "expr/tree_depth.h"
#include "interval/fp_fault.h"
#include "paving/headless_window.h"
#include "paving/run_driver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace vantrelo {

namespace {

namespace fs = std::filesystem;

const char *const latex_files[] = {"f1.tex",      "f2.tex",      "df1-dx1.tex",
                                   "df1-dx2.tex", "df2-dx1.tex", "df2-dx2.tex"};

// Edit3 to Edit6 by number, as the rows below name them.
std::string &bound_edit(headless_window &window, int k) {
    // k must be from 3 to 6, as it indexes the array without a check: 3 is x_lower and 6 is
    // y_upper.
    std::string run_texts::*const bounds[] = {&run_texts::x_lower, &run_texts::x_upper,
                                              &run_texts::y_lower, &run_texts::y_upper};
    return window.edit_texts().*bounds[k - 3];
}

run_texts start_up_texts() { return {"x^2", "y^2", "-1", "1", "-0.1", "0.1"}; }

// Each test has a folder of its own, where the runs write their LaTeX files.
class RunDriver : public testing::Test {
  protected:
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    fs::path work =
        fs::temp_directory_path() / ("vantrelo_run_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    headless_window window{start_up_texts()};
    run_settings settings;

    void SetUp() override {
        fs::create_directories(work);
        settings.latex_folder = work;
    }
    // Removes whole trees, as some tests put folders where the LaTeX files would go.
    void TearDown() override { fs::remove_all(work); }

    prepared_run prepare() { return prepare_run(window, settings); }

    // Counts names that exist, folders included, from 0 to 6.
    int latex_files_present() const {
        int count = 0;
        for (const char *name : latex_files)
            count += fs::exists(work / name) ? 1 : 0;
        return count;
    }

    // Returns the message of the refusal, or an empty string if the run was accepted. Exceptions
    // not derived from run_error pass through and fail the test. The texts stay in the window
    // afterwards.
    std::string refusal(const std::string &f1, const std::string &f2 = "y") {
        window.edit_texts().f1 = f1;
        window.edit_texts().f2 = f2;
        try {
            prepare();
        } catch (const run_error &error) {
            return error.what();
        }
        return "";
    }
};

TEST_F(RunDriver, StartUpValues) {
    const run_inputs run = prepare().inputs;
    const box &domain = run.domain;
    EXPECT_EQ(domain[1].lower(), -1);
    EXPECT_EQ(domain[1].upper(), 1);
    // An exact comparison: the bound is the very double that -0.1 reads as, not one rounded
    // outward.
    EXPECT_EQ(domain[2].lower(), -0.1);
    EXPECT_EQ(domain[2].upper(), 0.1);
    EXPECT_EQ(window.image_plane_captions(), (std::array<std::string, 4>{"-6", "6", "-4", "4"}));
    EXPECT_TRUE(window.frames().has_value());
    EXPECT_EQ(latex_files_present(), 6);
    const std::vector<expression> table = run.formulas.table();
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0].text, "x^2");
    EXPECT_EQ(table[1].text, "y^2");
    // The derivative is kept as the power rule builds it, 2 * x^(2 - 1), without simplification
    // and with numbers printed to six decimals. The next entry is the derivative of x^2 in y,
    // hence zero.
    EXPECT_EQ(table[2].text, "(2.000000)*((x)^((2.000000)-(1.000000)))");
    EXPECT_EQ(table[3].text, "0.000000");
}

TEST_F(RunDriver, SecondRunHasItsOwnFormulas) {
    prepare();
    window.edit_texts().f1 = "x";
    EXPECT_EQ(prepare().inputs.formulas.f1.text, "x");
}

TEST_F(RunDriver, BoundsAreOrderedButFieldsKeepTheTypedOrder) {
    bound_edit(window, 3) = "1";
    bound_edit(window, 4) = "-1";
    bound_edit(window, 6) = "0";
    const box domain = prepare().inputs.domain;
    // The frames keep 1 and -1 as typed, while the domain is sorted to [-1, 1], because an
    // interval needs its lower bound first.
    EXPECT_EQ(window.frames()->x_min, 1);
    EXPECT_EQ(window.frames()->x_max, -1);
    EXPECT_EQ(domain[1].lower(), -1);
    EXPECT_EQ(domain[1].upper(), 1);
    EXPECT_EQ(domain[2].lower(), -0.1);
    EXPECT_EQ(domain[2].upper(), 0);
}

TEST_F(RunDriver, BoundTextsAreWholeNumbersWithBlanksAround) {
    const std::pair<const char *, double> rows[] = {
        {"  -2.5e0\t", -2.5}, {"+1", 1}, {"0.1", 0.1}, {".5", 0.5}, {"-0", 0}, {"1E-5", 1e-5}};
    for (const auto &[text, value] : rows) {
        SCOPED_TRACE(text);
        bound_edit(window, 3) = text;
        // The start-up upper bound of 1 would make the "+1" row the zero-width range [1, 1], which
        // is refused.
        bound_edit(window, 4) = "2";
        prepare();
        EXPECT_EQ(window.frames()->x_min, value);
    }
}

// Nothing is drawn or written for a refused domain, and the window keeps its last frames.
TEST_F(RunDriver, RefusedBoundsAndDomainsNameTheFieldAndLeaveEverythingAsItWas) {
    struct row {
        int edit;
        const char *text;
        std::string message;
        // Needed for the "too narrow" rows: with the start-up lower bound of -0.1, an upper bound
        // of 1e-300 would give an ordinary range.
        const char *y_lower = nullptr; // typed first, when given
    };
    // The order of the checks shows in the messages. "-1e309xyz" is not a number rather than out
    // of range, so trailing characters count first. 1e-400 is out of range, but 4.9e-324 can be
    // held as a double and fails only on the width. Near 1e20 neighbouring doubles are 16384
    // apart, so no box there can be cut to 0.001.
    const row rows[] = {
        {3, "", "lower bound of [x] is empty"},
        {4, "  ", "upper bound of [x] is empty"},
        {3, "abc", "lower bound of [x] \"abc\" is not a number"},
        {3, "  -2.5e0xyz", "lower bound of [x] \"  -2.5e0xyz\" is not a number"},
        {5, "-1,5", "lower bound of [y] \"-1,5\" is not a number"},
        {6, "0x10", "upper bound of [y] \"0x10\" is not a number"},
        {6, "1 2", "upper bound of [y] \"1 2\" is not a number"},
        {3, "nan", "lower bound of [x] \"nan\" is not a finite number"},
        {4, "inf", "upper bound of [x] \"inf\" is not a finite number"},
        {5, "-Infinity", "lower bound of [y] \"-Infinity\" is not a finite number"},
        {6, "1e400", "upper bound of [y] \"1e400\" is out of range"},
        {6, "1e-400", "upper bound of [y] \"1e-400\" is out of range"},
        {3, "-1e309xyz", "lower bound of [x] \"-1e309xyz\" is not a number"},
        {5, "0.1", "[y] = [0.1, 0.1] has zero width"},
        {4, "-1", "[x] = [-1, -1] has zero width"},
        {6, "1e-300", "[y] = [0, 1E-300] is too narrow to draw", "0"},
        {6, "4.9e-324", "[y] = [0, 4.94065645841247E-324] is too narrow to draw", "0"},
        {4, "1e20", "bound 1E20 of [x] is too large to cut boxes down to width 0.001"},
    };
    // The comma makes the run happen before its frames are read. They are copied so that later
    // runs cannot change the values compared against.
    const run_frames before = *(prepare(), window.frames());
    canvas &domain = window.plane_canvas(plane::domain);
    domain.set_brush_color(clRed);
    domain.set_pen_color(clRed);
    // A red patch makes a clearing visible; on a white canvas, clearing it to white would go
    // unnoticed.
    domain.rectangle(0, 0, 10, 10);
    const raster_canvas picture = window.domain();
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        // Takes away the files of the accepted run, so that a count of 0 below speaks for this row
        // alone.
        for (const char *name : latex_files)
            fs::remove(work / name);
        // Put back after the row, so that each row changes only its own fields.
        const run_texts texts = window.texts();
        if (r.y_lower != nullptr)
            bound_edit(window, 5) = r.y_lower;
        bound_edit(window, r.edit) = r.text;
        try {
            prepare();
            ADD_FAILURE() << "not refused";
        } catch (const domain_refused &error) {
            EXPECT_EQ(std::string(error.what()), r.message);
        }
        window.edit_texts() = texts;
        EXPECT_EQ(window.frames()->x_min, before.x_min);
        EXPECT_TRUE(window.domain().pixels() == picture.pixels()) << "nothing drawn";
        EXPECT_EQ(latex_files_present(), 0);
    }
}

TEST_F(RunDriver, RefusedFormulasNameTheFormulaAndTheFault) {
    struct row {
        std::string f1;
        std::string f2;
        std::string message;
    };
    // The two sides of the limit: a chain at max_formula_depth is accepted further down, and one
    // level more is refused.
    const std::string deepest = chain("+", max_formula_depth);
    const std::string too_deep = chain("+", max_formula_depth + 1);
    // An exponent must be a constant with an integer value that fits in an int. 2*3 passes, 1/2
    // does not, and sqrt(4) is refused although it equals 2. -2147483648 is the lowest int and
    // passes, while 3000000000 is too large. A comma is read as a decimal point here, unlike in
    // the bounds.
    const row rows[] = {
        {"x+", "y", "F1 \"x+\": syntax error at column 3"},
        {"x²", "y", "F1 \"x²\": unexpected character \"²\" at column 2"},
        {"x", "y_1", "F2 \"y_1\": unexpected character \"_\" at column 2"},
        {"1.5*x", "y", ""},
        {"1,5*x", " y ", ""},
        {"x*1e999", "y", "F1 \"x*1e999\": number \"1e999\" is too large at column 3"},
        {"x+z", "y", "F1 \"x+z\": unknown variable \"z\" (the variables are x and y)"},
        {"x", "xa*y", "F2 \"xa*y\": unknown variable \"xa\" (the variables are x and y)"},
        {"x^y", "y", "F1 \"x^y\": exponent \"y\" is not an integer constant"},
        {"x^2,9", "y", "F1 \"x^2,9\": exponent \"2.900000\" is not an integer constant"},
        {"x^(1/2)", "y",
         "F1 \"x^(1/2)\": exponent \"(1.000000)/(2.000000)\" is not an integer constant"},
        {"x^sqrt(4)", "y",
         "F1 \"x^sqrt(4)\": exponent \"sqrt(4.000000)\" is not an integer "
         "constant"},
        {"x^(-1)+x^(2*3)", "y", ""},
        {too_deep, "y",
         "F1 \"" + too_deep.substr(0, 60) + "...\": nested more than 500 levels deep"},
        {"x", deepest, ""},
        {"x", "y^3000000000",
         "F2 \"y^3000000000\": exponent \"3000000000.000000\" is not an integer constant"},
        {"x", "y^1e400", "F2 \"y^1e400\": number \"1e400\" is too large at column 3"},
        {"x", "y^-2147483648", ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.f1.substr(0, 60));
        const std::string message = refusal(r.f1, r.f2);
        EXPECT_EQ(message, r.message);
        // A refused formula leaves no file at all, even when F1 is good and only F2 is at fault.
        EXPECT_EQ(latex_files_present(), message.empty() ? 6 : 0);
        for (const char *name : latex_files)
            fs::remove(work / name);
    }
}

TEST_F(RunDriver, StackOverflowIsRefused) {
    // 197 levels are well under the depth limit of 500, so this refusal comes from the parser
    // itself. The message quotes the first 60 characters, all of them opening parentheses.
    const std::string deep = std::string(197, '(') + "y" + std::string(197, ')');
    EXPECT_EQ(refusal("x", deep), "F2 \"" + deep.substr(0, 60) + "...\": parser stack overflow");
}

// Root may write anywhere: a folder in the file's place is what makes the write fail here.
TEST_F(RunDriver, UnwritableLatexFilesAreNamedAndTheRunGoesOn) {
    fs::create_directory(work / "f2.tex");
    fs::create_directory(work / "df1-dx2.tex");
    EXPECT_EQ(prepare().unwritten_files, (std::vector<std::string>{"f2.tex", "df1-dx2.tex"}));
    for (const char *name : {"f1.tex", "df1-dx1.tex", "df2-dx1.tex", "df2-dx2.tex"})
        EXPECT_TRUE(fs::is_regular_file(work / name)) << name;

    fs::remove(work / "f2.tex");
    fs::remove(work / "df1-dx2.tex");
    EXPECT_TRUE(prepare().unwritten_files.empty()) << "each run names its own failures";
}

// A file-size limit stands in for a full disk: writes past 600 bytes fail.
TEST_F(RunDriver, ALatexFileThatCannotBeWrittenWholeLeavesTheOldOneAsItWas) {
    std::ofstream(work / "f1.tex") << "old f1";
    std::ofstream(work / "df1-dx1.tex") << "old df1-dx1";
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Once ignored, the
    // write fails with an error that the run can report.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered; with the hard limit untouched, the old value can be restored
    // without special rights.
    small.rlim_cur = 600;
    setrlimit(RLIMIT_FSIZE, &small);
    const prepared_run run = prepare();
    // Restored before the checks, so that the test's own output is not held to 600 bytes.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous_handler);
    EXPECT_EQ(run.unwritten_files, (std::vector<std::string>{"df1-dx1.tex", "df2-dx2.tex"}));
    std::stringstream old;
    old << std::ifstream(work / "df1-dx1.tex").rdbuf();
    EXPECT_EQ(old.str(), "old df1-dx1") << "not cut short";
    // The old text has 6 bytes, so a size above 100 means that new content took its place.
    EXPECT_GT(fs::file_size(work / "f1.tex"), 100u) << "a short one is replaced";
    int files = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(work))
        ++files;
    // Four files were written and the old df1-dx1.tex remains. df2-dx2.tex had no older version,
    // so it is absent.
    EXPECT_EQ(files, 5) << "no temporary file left";
}

TEST_F(RunDriver, RunPavesTheDomainFrame) {
    window.edit_texts().f1 = "x";
    window.edit_texts().f2 = "y";
    int drawn = 0;
    settings.options.on_drawn = [&drawn](const box &, int degree) {
        // Any degree other than 1 adds 100, so a total of 1 means exactly one box, of degree 1.
        drawn += degree == 1 ? 1 : 100;
    };
    run_sivia(window, settings);
    EXPECT_EQ(drawn, 1) << "the identity is one red box";
    EXPECT_EQ(window.domain().pixel(250, 180), clRed);
    // This pixel lies near a corner of the image plane, which spans -6 to 6 and -4 to 4, far from
    // the identity's image [-1, 1] x [-0.1, 0.1].
    EXPECT_EQ(window.image().pixel(10, 10), clWhite);
}

} // namespace

} // namespace vantrelo
