// A run window over two raster paint boxes of the main window's sizes, for driving runs headless.
#pragma once

#include "paving/number_text.h"
#include "paving/raster_canvas.h"
#include "paving/run_window.h"

#include <array>
#include <string>

namespace vantrelo {

class test_window : public run_window {
  public:
    std::array<std::string, 7> edits{"", "x^2", "y^2", "-1", "1", "-0.1", "0.1"};
    std::array<std::string, 8> labels{"", "", "", "", "Label4", "Label5", "Label6", "Label7"};
    raster_canvas domain{497, 361};
    raster_canvas image{337, 265};

    std::string edit_text(int k) const override { return edits[k]; }
    void set_label_caption(int k, const std::string &caption) override { labels[k] = caption; }
    canvas &paint_box(int k) override {
        if (k == 1)
            return domain;
        return image;
    }
    std::string number_text(double value) const override { return float_to_str(value); }
};

} // namespace vantrelo
