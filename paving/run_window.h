// What the run driver needs of a main window: its six edit texts, four axis labels, two paint
// boxes and the fields it writes. The Qt window, the command line and the tests implement it.
#pragma once

#include "paving/canvas.h"

#include <string>
#include <vector>

namespace vantrelo {

class run_window {
  public:
    virtual ~run_window() = default;

    // Edit1 (F1), Edit2 (F2), Edit3 and Edit4 ([x]), Edit5 and Edit6 ([y]): k from 1 to 6.
    virtual std::string edit_text(int k) const = 0;
    // Label4 to Label7, the axis ends of the image plane: k from 4 to 7.
    virtual void set_label_caption(int k, const std::string &caption) = 0;
    // PaintBox1 (the domain) and PaintBox2 (the image plane): k is 1 or 2.
    virtual canvas &paint_box(int k) = 0;
    // Numbers as this window shows them.
    virtual std::string number_text(double value) const = 0;

    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    bool run_done = false;
    // The LaTeX files of the last run that could not be written whole, in the order written.
    std::vector<std::string> unwritten_files;
    double image_x_min = 0, image_x_max = 0, image_y_min = 0, image_y_max = 0;
};

} // namespace vantrelo
