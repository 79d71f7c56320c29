#include "window_fixture.h"

#include <QTest>
#include <filesystem>
#include <fstream>
#include <numeric>

namespace vantrelo {

namespace {

using RunOfTheWindow = window_test;

long drawn_total(const pave_progress &progress) {
    return std::accumulate(progress.drawn.begin(), progress.drawn.end(), 0L);
}

// x^2 and y^2 send the four points (+-x, +-y) to one point: degree 4, green, wherever a box
// keeps off both axes; boxes on an axis or on the domain's edge cannot be proven and end yellow.
TEST_F(RunOfTheWindow, StartUpExampleColoursTheWholeDomain) {
    run_to_end();
    EXPECT_TRUE(errors.messages.empty());
    EXPECT_TRUE(form.status_line->text().startsWith("Done: "));
    ASSERT_EQ(form.formula_table.size(), 6u);
    EXPECT_EQ(form.formula_table[0].text, "x^2");
    const QLabel *axis_labels[] = {form.Label4, form.Label5, form.Label6, form.Label7};
    const char *axis_ends[] = {"-6", "6", "-4", "4"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(axis_labels[i]->text(), axis_ends[i]);
    for (const char *name :
         {"f1.tex", "f2.tex", "df1-dx1.tex", "df1-dx2.tex", "df2-dx1.tex", "df2-dx2.tex"})
        EXPECT_TRUE(std::filesystem::exists(form.latex_folder / name)) << name;

    const QImage domain = picture(form.PaintBox1);
    const long green = count_color(domain, clGreen);
    const long yellow = count_color(domain, clYellow);
    EXPECT_GT(green, 0);
    EXPECT_EQ(green + yellow, 497L * 361L) << "every pixel is green or yellow";
    for (const QPoint p : {QPoint(124, 90), QPoint(372, 90), QPoint(124, 270), QPoint(372, 270)})
        EXPECT_EQ(color_at(domain, p.x(), p.y()), clGreen) << p.x() << ", " << p.y();
    for (const QPoint p : {QPoint(248, 180), QPoint(100, 180), QPoint(248, 60), QPoint(0, 100)})
        EXPECT_EQ(color_at(domain, p.x(), p.y()), clYellow) << p.x() << ", " << p.y();
    // The image of the paving, [0, 1] x [0, 0.01], over the image plane [-6, 6] x [-4, 4]: a strip
    // from the middle column to the right, at the middle row.
    const QImage image = picture(form.PaintBox2);
    long coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const tcolor c = color_at(image, x, y);
            if (c == clWhite)
                continue;
            ++coloured;
            EXPECT_TRUE(c == clGreen || c == clYellow) << x << ", " << y;
            EXPECT_TRUE(x >= 167 && x <= 197 && y >= 130 && y <= 133) << x << ", " << y;
        }
    }
    EXPECT_GT(coloured, 20);
}

// With the entry checked, the image plane after a run is the hull of the paving's image, which
// then fills it; Label4 to Label7 show its ends.
TEST_F(RunOfTheWindow, FittedImagePlaneIsTheHullOfThePavingsImage) {
    set_edits({"x+y", "x-y", "0", "1", "0", "1"});
    form.Fitimageplane1->setChecked(true);
    run_to_end();
    ASSERT_TRUE(form.run().image().has_value());
    EXPECT_EQ(form.image_x_min, 0);
    EXPECT_EQ(form.image_x_max, 2);
    EXPECT_EQ(form.image_y_min, -1);
    EXPECT_EQ(form.image_y_max, 1);
    const QLabel *labels[] = {form.Label4, form.Label5, form.Label6, form.Label7};
    const char *ends[] = {"0", "2", "-1", "1"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(labels[k]->text(), ends[k]);
    // The image of the unit square under this map is a square turned by 45 degrees: half the
    // hull, and the corners stay white.
    const QImage image = picture(form.PaintBox2);
    const double white = count_color(image, clWhite) / double(image.width() * image.height());
    EXPECT_GT(white, 0.3);
    EXPECT_LT(white, 0.7);
    EXPECT_EQ(color_at(image, 1, 1), clWhite);
    EXPECT_NE(color_at(image, image.width() / 2, image.height() / 2), clWhite);
}

// The dialog's precision is the width below which boxes are drawn undecided; at start-up it is the
// command line's default, so the start-up run draws what the command line draws.
TEST_F(RunOfTheWindow, ThePrecisionDrivesThePaving) {
    run_to_end();
    const pave_progress fine = form.run().progress();
    EXPECT_EQ(drawn_total(fine), 52408);
    form.Precision1->trigger();
    Form2->Edit1->setText("0.01");
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    run_to_end();
    const pave_progress coarse = form.run().progress();
    EXPECT_LT(drawn_total(coarse), drawn_total(fine) / 5);
    EXPECT_LT(coarse.drawn[4], fine.drawn[4]);
    EXPECT_LT(coarse.drawn[0], fine.drawn[0]);
    EXPECT_TRUE(errors.messages.empty());
}

std::string content_of(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct refusal_row {
    std::array<const char *, 6> edits;
    const char *message;
};

// Each refused input is named in a message box; the last run's picture, record, status line and
// LaTeX files stay as they were.
TEST_F(RunOfTheWindow, ARefusedRunIsReportedAndLeavesTheLastRunAsItWas) {
    const refusal_row rows[] = {
        {{"x+", "y^2", "-1", "1", "-0.1", "0.1"},
         "Formula refused: F1 \"x+\": syntax error at column 3"},
        {{"", "y^2", "-1", "1", "-0.1", "0.1"},
         "Formula refused: F1 \"\": syntax error at column 1"},
        {{"x²", "y^2", "-1", "1", "-0.1", "0.1"},
         "Formula refused: F1 \"x²\": unexpected character \"²\" at column 2"},
        {{"x^2", "y^2*1e999", "-1", "1", "-0.1", "0.1"},
         "Formula refused: F2 \"y^2*1e999\": number \"1e999\" is too large at column 5"},
        {{"x^2", "z", "-1", "1", "-0.1", "0.1"},
         "Formula refused: F2 \"z\": unknown variable \"z\" (the variables are x and y)"},
        {{"x^2", "y^2", "", "1", "-0.1", "0.1"}, "Domain refused: lower bound of [x] is empty"},
        {{"x^2", "y^2", "abc", "1", "-0.1", "0.1"},
         "Domain refused: lower bound of [x] \"abc\" is not a number"},
        {{"x^2", "y^2", "-1,5", "1", "-0.1", "0.1"},
         "Domain refused: lower bound of [x] \"-1,5\" is not a number"},
        {{"x^2", "y^2", "-1", "0x10", "-0.1", "0.1"},
         "Domain refused: upper bound of [x] \"0x10\" is not a number"},
        {{"x^2", "y^2", "-1", "nan", "-0.1", "0.1"},
         "Domain refused: upper bound of [x] \"nan\" is not a finite number"},
        {{"x^2", "y^2", "-1", "1", "-1e999", "0.1"},
         "Domain refused: lower bound of [y] \"-1e999\" is out of range"},
        {{"x^2", "y^2", "-1", "1", "0", "0"}, "Domain refused: [y] = [0, 0] has zero width"},
        {{"x^2", "y^2", "-1", "1", "0", "1e-300"},
         "Domain refused: [y] = [0, 1E-300] is too narrow to draw"},
        {{"x^2", "y^2", "-1e20", "1", "-0.1", "0.1"},
         "Domain refused: bound -1E20 of [x] is too large to cut boxes down to width 0.001"},
    };
    run_to_end();
    const QImage domain = picture(form.PaintBox1);
    const QString status = form.status_line->text();
    const std::string f1_tex = content_of(form.latex_folder / "f1.tex");
    for (const refusal_row &row : rows) {
        SCOPED_TRACE(row.message);
        errors.messages.clear();
        set_edits(row.edits);
        testing::internal::CaptureStdout();
        press_sivia();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(errors.messages, std::vector<std::string>{row.message});
        ASSERT_EQ(form.formula_table.size(), 6u);
        EXPECT_EQ(form.formula_table[0].text, "x^2");
        EXPECT_TRUE(form.run_done);
        EXPECT_EQ(form.x_min, -1);
        EXPECT_FALSE(form.running());
        EXPECT_TRUE(form.Button2->isEnabled());
        EXPECT_EQ(form.status_line->text(), status);
        EXPECT_EQ(picture(form.PaintBox1), domain);
        EXPECT_EQ(content_of(form.latex_folder / "f1.tex"), f1_tex);
    }
}

// Root may write anywhere: folders in the files' places make the writes fail here.
TEST_F(RunOfTheWindow, StatusLineNamesTheLatexFilesThatCouldNotBeWritten) {
    std::filesystem::create_directory(form.latex_folder / "f1.tex");
    std::filesystem::create_directory(form.latex_folder / "df2-dx2.tex");
    run_to_end();
    EXPECT_TRUE(errors.messages.empty()) << "the run went on";
    const QString status = form.status_line->text();
    EXPECT_TRUE(status.startsWith("Done: ")) << status.toStdString();
    EXPECT_TRUE(status.endsWith(". Not written: f1.tex, df2-dx2.tex")) << status.toStdString();
    EXPECT_GT(count_color(picture(form.PaintBox1), clGreen), 0);
}

// ln(x) is nowhere defined over x < 0: only a rigorous run draws that half light grey and counts
// it. The strip is thin so that the default mode, which bisects that half down to yellow boxes of
// the smallest width, ends quickly too.
TEST_F(RunOfTheWindow, TheRigorousEntryDecidesTheModeOfLaterRuns) {
    const auto run_ln = [this] {
        set_edits({"ln(x)", "y", "-1", "1", "0", "0.002"});
        run_to_end();
        EXPECT_TRUE(errors.messages.empty());
        return picture(form.PaintBox1);
    };
    const auto expect_default_mode = [this](const QImage &domain) {
        const pave_progress &progress = form.run().progress();
        EXPECT_EQ(progress.outside, 0);
        const QString status = form.status_line->text();
        EXPECT_TRUE(status.startsWith(
            QString::fromStdString("Done: " + std::to_string(drawn_total(progress)) + " boxes")))
            << status.toStdString();
        EXPECT_FALSE(status.contains("rigorous")) << status.toStdString();
        EXPECT_FALSE(status.contains("light grey")) << status.toStdString();
        EXPECT_EQ(count_color(domain, clLightGrey), 0);
    };
    {
        SCOPED_TRACE("unchecked");
        expect_default_mode(run_ln());
    }

    form.Rigorousrounding1->trigger();
    {
        SCOPED_TRACE("checked");
        const QImage domain = run_ln();
        const pave_progress &progress = form.run().progress();
        EXPECT_GT(progress.outside, 0);
        const QString status = form.status_line->text();
        const std::string total = std::to_string(drawn_total(progress) + progress.outside);
        EXPECT_TRUE(status.startsWith(
            QString::fromStdString("Done (rigorous rounding): " + total + " boxes drawn (")))
            << status.toStdString();
        EXPECT_TRUE(status.contains(
            QString::fromStdString("yellow " + std::to_string(progress.drawn[0]) + ", light grey " +
                                   std::to_string(progress.outside) + "), ")))
            << status.toStdString();
        EXPECT_EQ(color_at(domain, 100, 180), clLightGrey);
        // x = 0 lies between columns 248 and 249; a box's pixels widen one to the right.
        EXPECT_EQ(count_color(domain.copy(0, 0, 250, domain.height()), clLightGrey),
                  count_color(domain, clLightGrey))
            << "nothing right of x = 0 is light grey";
    }

    form.Rigorousrounding1->trigger();
    {
        SCOPED_TRACE("unchecked again");
        expect_default_mode(run_ln());
    }
}

// The M function over [-4, 4] x [0, 1] takes far longer than the moment the test waits for.
TEST_F(RunOfTheWindow, StopEndsALongRunBetweenTwoBoxesAndKeepsItsPicture) {
    form.Mfunction1->trigger();
    form.Edit6->setText("1");
    form.Precision1->trigger();
    TForm2 *dialog = Form2;
    press_sivia();
    ASSERT_TRUE(form.running());
    while (drawn_total(form.run().progress()) == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(form.running());
    EXPECT_TRUE(form.status_line->text().startsWith("Paving: "));

    // Commands that would start or change a run are idle; the probe works.
    EXPECT_FALSE(form.Button2->isEnabled());
    EXPECT_FALSE(form.Mfunction1->isEnabled());
    EXPECT_FALSE(form.Ribbonfunction1->isEnabled());
    EXPECT_FALSE(form.Rigorousrounding1->isEnabled());
    EXPECT_FALSE(dialog->Button1->isEnabled());
    form.Button2Click();
    form.Ribbonfunction1Click();
    form.Rigorousrounding1->setChecked(true);
    EXPECT_FALSE(form.Rigorousrounding1->isChecked()) << "the run keeps its mode";
    EXPECT_EQ(form.rounding, rounding_mode::nearest);
    EXPECT_FALSE(form.outside_label->isVisible());
    dialog->Edit1->setText("5");
    dialog->Button1Click();
    EXPECT_EQ(form.formula_table.size(), 6u);
    EXPECT_EQ(form.Edit6->text(), "1");
    EXPECT_EQ(form.precision, 0.001);
    move_mouse(372, 180);
    EXPECT_EQ(form.Label1->text(), "x = 2");
    EXPECT_GT(count_color(picture(form.PaintBox2), clBlue), 0);

    QTest::mouseClick(form.stop_button, Qt::LeftButton);
    wait_for_run_end();
    EXPECT_TRUE(form.status_line->text().startsWith("Stopped: "));
    EXPECT_GT(form.run().progress().waiting, 0);
    const QImage domain = picture(form.PaintBox1);
    EXPECT_GT(count_color(domain, clWhite), 0) << "what was not paved stays white";
    EXPECT_LT(count_color(domain, clWhite), 497L * 361L) << "what was drawn stays";
    EXPECT_TRUE(form.Button2->isEnabled());
    EXPECT_TRUE(form.Rigorousrounding1->isEnabled());
    EXPECT_TRUE(dialog->Button1->isEnabled());
    EXPECT_FALSE(form.stop_button->isEnabled());
    EXPECT_TRUE(errors.messages.empty());
}

} // namespace

} // namespace vantrelo
