#include "deep_formulas.h"
#include "expr/tree_depth.h"
#include "interval/fp_fault.h"
#include "paving/headless_window.h"
#include "paving/run_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

namespace vantrelo {

namespace {

namespace fs = std::filesystem;

const char *const latex_files[] = {"f1.tex",      "f2.tex",      "df1-dx1.tex",
                                   "df1-dx2.tex", "df2-dx1.tex", "df2-dx2.tex"};

// Edit3 to Edit6 by number, as the rows below name them.
std::string &bound_edit(headless_window &window, int k) {
    std::string run_texts::*const bounds[] = {&run_texts::x_lower, &run_texts::x_upper,
                                              &run_texts::y_lower, &run_texts::y_upper};
    return window.edit_texts().*bounds[k - 3];
}

run_texts start_up_texts() { return {"x^2", "y^2", "-1", "1", "-0.1", "0.1"}; }

// Each test has a folder of its own, where the runs write their LaTeX files.
class RunDriver : public testing::Test {
  protected:
    fs::path work =
        fs::temp_directory_path() / ("vantrelo_run_" + std::to_string(::getpid()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    headless_window window{start_up_texts()};
    run_settings settings;

    void SetUp() override {
        fs::create_directories(work);
        settings.latex_folder = work;
    }
    void TearDown() override { fs::remove_all(work); }

    prepared_run prepare() { return prepare_run(window, settings); }

    int latex_files_present() const {
        int count = 0;
        for (const char *name : latex_files)
            count += fs::exists(work / name) ? 1 : 0;
        return count;
    }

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
    EXPECT_EQ(domain[2].lower(), -0.1);
    EXPECT_EQ(domain[2].upper(), 0.1);
    EXPECT_EQ(window.image_plane_captions(), (std::array<std::string, 4>{"-6", "6", "-4", "4"}));
    EXPECT_TRUE(window.frames().has_value());
    EXPECT_EQ(latex_files_present(), 6);
    const std::vector<expression> table = run.formulas.table();
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[0].text, "x^2");
    EXPECT_EQ(table[1].text, "y^2");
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
    bound_edit(window, 6) = "";
    const box domain = prepare().inputs.domain;
    EXPECT_EQ(window.frames()->x_min, 1);
    EXPECT_EQ(window.frames()->x_max, -1);
    EXPECT_EQ(domain[1].lower(), -1);
    EXPECT_EQ(domain[1].upper(), 1);
    EXPECT_EQ(domain[2].lower(), -0.1) << "an empty field reads as 0";
    EXPECT_EQ(domain[2].upper(), 0);
}

TEST_F(RunDriver, BoundTextsReadAsNumbersInTheClassicLocale) {
    bound_edit(window, 3) = "  -2.5e0xyz";
    bound_edit(window, 4) = "abc";
    prepare();
    EXPECT_EQ(window.frames()->x_min, -2.5);
    EXPECT_EQ(window.frames()->x_max, 0);
}

TEST_F(RunDriver, ZeroWidthDomainStopsAtTheFirstDrawing) {
    bound_edit(window, 5) = "0";
    bound_edit(window, 6) = "0";
    EXPECT_THROW(prepare(), arithmetic_fault);
    EXPECT_FALSE(window.frames().has_value());
    EXPECT_EQ(latex_files_present(), 0);
}

TEST_F(RunDriver, RefusedFormulasNameTheFormulaAndTheFault) {
    struct row {
        std::string f1;
        std::string f2;
        std::string message;
    };
    const std::string deepest = chain("+", max_formula_depth);
    const std::string too_deep = chain("+", max_formula_depth + 1);
    const row rows[] = {
        {"x+", "y", "F1 \"x+\": syntax error"},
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
        {"x", "y^1e400", "F2 \"y^1e400\": exponent \"inf\" is not an integer constant"},
        {"x", "y^-2147483648", ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.f1.substr(0, 60));
        const std::string message = refusal(r.f1, r.f2);
        EXPECT_EQ(message, r.message);
        EXPECT_EQ(latex_files_present(), message.empty() ? 6 : 0);
        for (const char *name : latex_files)
            fs::remove(work / name);
    }
}

TEST_F(RunDriver, StackOverflowIsRefused) {
    const std::string deep = std::string(197, '(') + "y" + std::string(197, ')');
    EXPECT_EQ(refusal("x", deep), "F2 \"" + deep.substr(0, 60) + "...\": parser stack overflow");
}

// strtod reads these as numbers, but no box can be cut from them: the run stops before the
// first drawing, as with a domain of zero width.
TEST_F(RunDriver, BoundsThatAreNotFiniteNumbersAreRefused) {
    struct row {
        int edit;
        const char *text;
        const char *message;
    };
    const row rows[] = {
        {3, "nan", "bound \"nan\" of [x] is not a finite number"},
        {4, "inf", "bound \"inf\" of [x] is not a finite number"},
        {5, "-Infinity", "bound \"-Infinity\" of [y] is not a finite number"},
        {6, "1e400", "bound \"1e400\" of [y] is not a finite number"},
        {3, "-1e309xyz", "bound \"-1e309xyz\" of [x] is not a finite number"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        headless_window fresh(start_up_texts());
        bound_edit(fresh, r.edit) = r.text;
        try {
            prepare_run(fresh, settings);
            ADD_FAILURE() << "not refused";
        } catch (const domain_refused &error) {
            EXPECT_EQ(std::string(error.what()), r.message);
        }
        EXPECT_FALSE(fresh.frames().has_value());
        EXPECT_EQ(latex_files_present(), 0);
        EXPECT_EQ(fresh.domain().pixel(0, 0), clWhite) << "nothing drawn";
    }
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

TEST_F(RunDriver, RunPavesTheDomainFrame) {
    window.edit_texts().f1 = "x";
    window.edit_texts().f2 = "y";
    int drawn = 0;
    settings.options.on_drawn = [&drawn](const box &, int degree) {
        drawn += degree == 1 ? 1 : 100;
    };
    run_sivia(window, settings);
    EXPECT_EQ(drawn, 1) << "the identity is one red box";
    EXPECT_EQ(window.domain().pixel(250, 180), clRed);
    EXPECT_EQ(window.image().pixel(10, 10), clWhite);
}

} // namespace

} // namespace vantrelo
