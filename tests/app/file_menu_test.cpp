#include "window_fixture.h"

#include "figure/figure_writer.h"
#include "paving/headless_window.h"
#include "paving/run_driver.h"

#include <QFile>
#include <fstream>
#include <iterator>

namespace vantrelo {

namespace {

std::string file_bytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileMenu : public window_test {
  protected:
    // The next file dialog answers with this name in the test's folder; an empty name cancels.
    void answer_with(const std::string &name) {
        const QString path =
            name.empty() ? QString() : QString::fromStdString((work_folder() / name).string());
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
    settings.options.on_drawn = [&boxes](const box &b, int degree) {
        boxes.push_back(drawn_box(b, degree));
    };
    const prepared_run run = prepare_run(window, settings);
    pave(run.inputs);
    const figure_setup setup = figure_setup_of(run.inputs, texts);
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
    EXPECT_FALSE(form.Savepicture1->isEnabled());
    wait_for_run_end();
    EXPECT_TRUE(form.Savepicture1->isEnabled());
    EXPECT_TRUE(form.Saveimagepicture1->isEnabled());
}

// The window saves the figure the command line writes, byte for byte where the format allows it;
// a PDF carries its date, so only its start is compared.
TEST_F(FileMenu, SavesEachPlaneAsTheCommandLinesFigure) {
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
    EXPECT_EQ(errors.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(work_folder() / "domain.gif"));
}

} // namespace vantrelo
