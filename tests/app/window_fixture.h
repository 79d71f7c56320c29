// The main window under test: faults recorded instead of shown, and a working folder of its own
// for the LaTeX files that its runs write.
#pragma once

#include "app/main_window.h"
#include "app/settings_dialog.h"
#include "paving/canvas.h"

#include <QImage>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace vantrelo {

class recording_reporter : public error_reporter {
  public:
    void report(const std::string &message) override { messages.push_back(message); }
    std::vector<std::string> messages;
};

void PrintTo(const tcolor &color, std::ostream *out);

class window_test : public testing::Test {
  protected:
    explicit window_test(char decimal_separator = '.');

    void SetUp() override;
    void TearDown() override;

    // Edit1 to Edit6.
    void set_edits(const std::array<const char *, 6> &texts);
    void press_sivia();
    void wait_for_run_end();
    void run_to_end() {
        press_sivia();
        wait_for_run_end();
    }
    // A mouse move over PaintBox1, at a position in its pixels.
    void move_mouse(int x, int y);

    // The test's own folder, removed after it.
    const std::filesystem::path &work_folder() const { return work_folder_; }

    recording_reporter errors;
    TForm1 form;

  private:
    std::filesystem::path work_folder_;
};

// What a widget shows, as its paint event draws it.
QImage picture(QWidget *widget);
tcolor color_at(const QImage &image, int x, int y);
// How many pixels of the image have the colour.
long count_color(const QImage &image, tcolor color);

} // namespace vantrelo
