/*
 * Drives the window's picture and map actions through a replaced file chooser, then checks the
 * files written, the messages collected in errors and the fields left in the form. Pictures are
 * compared with a figure that start_up_figure builds from a second, headless run of the same
 * texts. Saved maps are read back both by read_map_file and by the window itself. The refusal
 * tests check that a rejected file leaves no trace on disk or in the fields.
 */
#include "window_fixture.h"

#include "figure/figure_writer.h"
#include "paving/headless_window.h"
#include "paving/map_file.h"
#include "paving/run_driver.h"

#include <QFile>
#include <fstream>
#include <iterator>

namespace vantrelo {

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a comparison fails instead of throwing.
std::string file_bytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileMenu : public window_test {
  protected:
    // The next file dialog answers with this name in the test's folder; an empty name cancels.
    void answer_with(const std::string &name) {
        // A null QString is also what Qt's file dialogs return on cancel.
        const QString path =
            name.empty() ? QString() : QString::fromStdString((work_folder() / name).string());
        // The path is captured by value because the callback outlives this call. It stays in place
        // for later dialogs until the next answer_with.
        form.choose_file = [path](const QString &, const QString &, bool) { return path; };
    }
};

// The figure the command line would write for the window's start-up run: the same boxes from a
// run without a screen, told by the same inputs.
figure start_up_figure(const run_texts &texts, plane p) {
    headless_window window(texts);
    std::vector<figure_box> boxes;
    run_settings settings;
    settings.latex_folder = std::filesystem::temp_directory_path();
    // The boxes are kept in the order they are drawn, since the encoded figures are compared byte
    // for byte.
    settings.options.on_drawn = [&boxes](const box &b, int degree) {
        boxes.push_back(drawn_box(b, degree));
    };
    // The prepared run is kept in a variable because its inputs are needed again after the paving,
    // for the setup and for the image boxes.
    const prepared_run run = prepare_run(window, settings);
    pave(run.inputs);
    const figure_setup setup = figure_setup_of(run.inputs, texts);
    // Only this branch moves the boxes away, and it returns at once; the image branch still reads
    // them.
    if (p == plane::domain)
        return domain_figure(std::move(boxes), setup);
    return image_figure(image_boxes(boxes, run.inputs.formulas), default_image_plane(), setup);
}

struct saved_row {
    const char *name;
    plane side;
    figure_format format;
};

} // namespace

TEST_F(FileMenu, PicturesWaitForARunToEnd) {
    EXPECT_FALSE(form.Savepicture1->isEnabled());
    EXPECT_FALSE(form.Saveimagepicture1->isEnabled());
    press_sivia();
    // Checked straight after the press, while the run is still going: starting a run is not enough
    // to enable the entries.
    EXPECT_FALSE(form.Savepicture1->isEnabled());
    wait_for_run_end();
    EXPECT_TRUE(form.Savepicture1->isEnabled());
    EXPECT_TRUE(form.Saveimagepicture1->isEnabled());
}

// The window saves the figure the command line writes, byte for byte where the format allows it;
// a PDF carries its date, so only its start is compared.
TEST_F(FileMenu, SavesEachPlaneAsTheCommandLinesFigure) {
    // The file name alone tells the window the format. The capitals of "domain.PDF" check that the
    // ending is matched without regard to case.
    const saved_row rows[] = {{"domain.svg", plane::domain, figure_format::svg},
                              {"domain.png", plane::domain, figure_format::png},
                              {"image.svg", plane::image, figure_format::svg},
                              {"domain.PDF", plane::domain, figure_format::pdf}};
    run_to_end();
    const run_texts texts = form.texts();
    for (const saved_row &row : rows) {
        SCOPED_TRACE(row.name);
        answer_with(row.name);
        (row.side == plane::domain ? form.Savepicture1 : form.Saveimagepicture1)->trigger();
        const std::string saved = file_bytes(work_folder() / row.name);
        const QByteArray expected = encode_figure(start_up_figure(texts, row.side), row.format);
        if (row.format == figure_format::pdf) {
            EXPECT_EQ(saved.substr(0, 5), "%PDF-");
            // The size keeps a file with nothing but a header from passing.
            EXPECT_GT(saved.size(), 1000u);
        } else {
            EXPECT_EQ(saved, expected.toStdString());
        }
    }
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(FileMenu, RefusesAnUnknownPictureFormatAndCancelWritesNothing) {
    run_to_end();
    answer_with("domain.gif");
    form.Savepicture1->trigger();
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_NE(errors.messages[0].find(".png, .svg or .pdf"), std::string::npos);
    answer_with("");
    form.Savepicture1->trigger();
    // Still the one message from the refused format: cancelling is not an error and adds none.
    EXPECT_EQ(errors.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(work_folder() / "domain.gif"));
}

// A map saved from the window opens back into the same fields, precision and rounding, and is the
// file the command line reads.
TEST_F(FileMenu, SavesAMapAndOpensItBack) {
    // Precision and rounding differ from their start-up values, 0.001 and nearest, so a map that
    // left them out would not compare equal. The bound ".2" must come back as typed, not as "0.2".
    set_edits({"x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", "-4", "4", "0", ".2"});
    form.precision = 0.002;
    form.Rigorousrounding1->setChecked(true);
    answer_with("m.map");
    form.Savemap1->trigger();
    ASSERT_TRUE(errors.messages.empty()) << errors.messages[0];
    map_file expected;
    expected.f1 = "x-y*(x*cos(x)+sin(x))";
    expected.f2 = "x*sin(x)+y";
    expected.x = bound_texts{"-4", "4"};
    expected.y = bound_texts{"0", ".2"};
    expected.epsilon = 0.002;
    expected.mode = rounding_mode::rigorous;
    EXPECT_EQ(read_map_file((work_folder() / "m.map").string()), expected);

    // Moves the form away from the saved map, so that a match afterwards comes from the file. The
    // Ribbon's texts differ in both formulas, the lower x bound and the upper y bound; the bounds
    // 4 and 0 are the same in both.
    form.Ribbonfunction1->trigger();
    form.Rigorousrounding1->setChecked(false);
    form.precision = 0.001;
    form.Openmap1->trigger();
    ASSERT_TRUE(errors.messages.empty()) << errors.messages[0];
    const std::array<QLineEdit *, 6> edits = {form.Edit1, form.Edit2, form.Edit3,
                                              form.Edit4, form.Edit5, form.Edit6};
    const std::array<const char *, 6> shown = {
        "x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", "-4", "4", "0", ".2"};
    for (std::size_t k = 0; k < edits.size(); ++k)
        EXPECT_EQ(edits[k]->text(), shown[k]);
    EXPECT_EQ(form.precision, 0.002);
    EXPECT_TRUE(form.Rigorousrounding1->isChecked());
    EXPECT_EQ(form.rounding, rounding_mode::rigorous);
}

struct bad_map_row {
    const char *text;
    const char *message;
};

// A map that cannot be read, or that the window cannot run at, changes no field.
TEST_F(FileMenu, RefusesABadMapWithItsLineAndKeepsTheFields) {
    const bad_map_row rows[] = {
        {"f1 = x\nfoo = 1\n", "Map not opened: line 2: unknown key 'foo'"},
        {"# note\nx = -1 abc\n", "Map not opened: line 2: "},
        {"f1 = x\nepsilon = 1e-7\n", "Map not opened: epsilon 1E-7 is finer than 1e-05"}};
    const QString before = form.Edit1->text();
    for (const bad_map_row &row : rows) {
        SCOPED_TRACE(row.text);
        // Cleared so that the count of one below belongs to this row alone.
        errors.messages.clear();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the window opens it.
        std::ofstream(work_folder() / "bad.map") << row.text;
        answer_with("bad.map");
        form.Openmap1->trigger();
        ASSERT_EQ(errors.messages.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix: 0 if the message begins so, npos if not.
        EXPECT_EQ(errors.messages[0].rfind(row.message, 0), 0u) << errors.messages[0];
        EXPECT_EQ(form.Edit1->text(), before);
        EXPECT_EQ(form.precision, paving_epsilon);
    }
    answer_with("missing.map");
    form.Openmap1->trigger();
    EXPECT_NE(errors.messages.back().find("missing.map"), std::string::npos);
}

TEST_F(FileMenu, RefusesToSaveAMapWhoseBoundIsNotANumber) {
    // A bound is checked when the map is saved, and the missing file below shows that the check
    // comes before any writing.
    form.Edit4->setText("four");
    answer_with("bad.map");
    form.Savemap1->trigger();
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0].rfind("Map not saved: ", 0), 0u) << errors.messages[0];
    EXPECT_FALSE(std::filesystem::exists(work_folder() / "bad.map"));
}

} // namespace vantrelo
