/*
 * Checks the numbers and status texts that the window shows under a given decimal separator. The
 * first tests call number_format and status_text directly, with no window; the last ones open a
 * window whose locale uses a comma and follow a value from the edit field through a run or a
 * dialog and back. Together they hold the rule that a number the window has shown can be read
 * again as the same number.
 */
#include "window_fixture.h"

#include "app/status_text.h"

#include <QTest>

namespace vantrelo {

namespace {

// Serves both directions: value to text in the first test, text to value in the second.
struct text_row {
    char separator;
    double value;
    const char *text;
};

TEST(NumberFormat, ShowsNumbersWithTheLocaleSeparator) {
    // The separator only replaces the decimal point, so -6 and 1E-5 look the same in both locales.
    const text_row rows[] = {{'.', -0.1, "-0.1"},
                             {',', -0.1, "-0,1"},
                             {',', -6, "-6"},
                             {',', 1e-5, "1E-5"},
                             {',', 0.01, "0,01"}};
    for (const text_row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(number_format(row.separator).text(row.value), row.text);
    }
}

// What the window shows reads back as itself; a typed point still reads as a point.
TEST(NumberFormat, ReadsTheLocaleSeparatorAsADecimalPoint) {
    // Reading is lenient: it skips leading blanks and stops at the first character that does not
    // fit, so " 2,5e0x" gives 2.5 and text without a leading number gives 0. With a point as
    // separator a comma ends the number, so "2,5" gives 2.
    const text_row rows[] = {{',', -0.1, "-0,1"}, {',', 0.5, "0.5"}, {',', 2.5, " 2,5e0x"},
                             {',', 0, "abc"},     {'.', 0, ",5"},    {'.', 2, "2,5"}};
    for (const text_row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(number_format(row.separator).value(row.text), row.value);
    }
}

struct status_row {
    run_phase phase;
    const char *fault;
    std::vector<std::string> unwritten_files;
    const char *text;
};

TEST(StatusText, SaysWhereTheRunStands) {
    pave_progress progress;
    // The text fixes what each index counts: 0 yellow, 1 red, 2 fuchsia, 3 black, 4 green. The
    // total is 17 + 3 + 0 + 1 + 100 = 121.
    progress.drawn = {17, 3, 0, 1, 100};
    progress.waiting = 56;
    progress.elapsed_seconds = 1.249;
    // The fault comes before the unwritten files, and each part is left out when empty. The
    // seconds keep one decimal, so 1.249 shows as 1,2.
    const status_row rows[] = {
        {run_phase::paving,
         "",
         {},
         "Paving: 121 boxes drawn (red 3, fuchsia 0, black 1, green 100, yellow 17), 56 waiting, "
         "1,2 s"},
        {run_phase::stopped,
         "",
         {},
         "Stopped: 121 boxes drawn (red 3, fuchsia 0, black 1, green 100, yellow 17), 56 "
         "waiting, 1,2 s"},
        {run_phase::failed,
         "Arithmetic fault: overflow",
         {},
         "Failed: 121 boxes drawn (red 3, fuchsia 0, black 1, green 100, yellow 17), 56 waiting, "
         "1,2 s. Arithmetic fault: overflow"},
        {run_phase::done,
         "",
         {"f1.tex"},
         "Done: 121 boxes drawn (red 3, fuchsia 0, black 1, green 100, yellow 17), 56 waiting, "
         "1,2 s. Not written: f1.tex"},
        {run_phase::failed,
         "Arithmetic fault: overflow",
         {"f2.tex", "df2-dx2.tex"},
         "Failed: 121 boxes drawn (red 3, fuchsia 0, black 1, green 100, yellow 17), 56 waiting, "
         "1,2 s. Arithmetic fault: overflow. Not written: f2.tex, df2-dx2.tex"},
    };
    for (const status_row &row : rows) {
        EXPECT_EQ(
            status_text(row.phase, progress, number_format(','), row.fault, row.unwritten_files),
            row.text);
    }
}

// The light grey boxes count in the total too.
TEST(StatusText, ARigorousRunSaysSoAndCountsItsLightGreyBoxes) {
    pave_progress progress;
    progress.drawn = {17, 3, 0, 1, 100};
    // Kept apart from the drawn array, yet added to the total: 121 + 9 = 130.
    progress.outside = 9;
    progress.waiting = 56;
    progress.elapsed_seconds = 1.249;
    EXPECT_EQ(
        status_text(run_phase::done, progress, number_format(','), "", {}, rounding_mode::rigorous),
        "Done (rigorous rounding): 130 boxes drawn (red 3, fuchsia 0, black 1, green 100, "
        "yellow 17, light grey 9), 56 waiting, 1,2 s");
    EXPECT_EQ(status_text(run_phase::failed, progress, number_format(','),
                          "Arithmetic fault: overflow", {"f1.tex"}, rounding_mode::rigorous),
              "Failed (rigorous rounding): 130 boxes drawn (red 3, fuchsia 0, black 1, green 100, "
              "yellow 17, light grey 9), 56 waiting, 1,2 s. Arithmetic fault: overflow. Not "
              "written: f1.tex");
}

// Passes the comma to the fixture, so the form under test shows and reads numbers with it.
class CommaLocaleWindow : public window_test {
  protected:
    CommaLocaleWindow() : window_test(',') {}
};

TEST_F(CommaLocaleWindow, StartUpBoundsReadBackAsShown) {
    EXPECT_EQ(form.Edit5->text(), "-0,1");
    EXPECT_EQ(form.Edit6->text(), "0,1");
    set_edits({"x+0,5", "y", "-1", "1", "-0,1", "0,1"});
    EXPECT_EQ(form.texts().f1, "x+0,5") << "a comma in a formula is its decimal point";
    run_to_end();
    EXPECT_TRUE(errors.messages.empty());
    // Exact equality holds only if the whole text is read. Stopping at the comma would turn both y
    // bounds into 0, a domain of zero width.
    EXPECT_EQ(form.y_min, -0.1);
    EXPECT_EQ(form.y_max, 0.1);
    ASSERT_EQ(form.formula_table.size(), 6u);
    EXPECT_EQ(form.formula_table[0].text, "x+0,5");
    move_mouse(0, 0);
    EXPECT_EQ(form.Label2->text(), "y = 0,1");
}

TEST_F(CommaLocaleWindow, PrecisionReadsBackAsShown) {
    form.Precision1->trigger();
    EXPECT_EQ(Form2->Edit1->text(), "0,001");
    // Stopping at the comma would read 0 here, not 0.025.
    Form2->Edit1->setText("0,025");
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    EXPECT_EQ(form.precision, 0.025);
}

} // namespace

} // namespace vantrelo
