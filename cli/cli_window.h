// The main window as the command line has it: the six inputs, the axis labels and two paint
// boxes of the window's sizes, held in memory.
#pragma once

#include "paving/raster_canvas.h"
#include "paving/run_window.h"

#include <array>
#include <string>

namespace vantrelo {

inline constexpr int domain_width = 497;
inline constexpr int domain_height = 361;
inline constexpr int image_width = 337;
inline constexpr int image_height = 265;

class cli_window : public run_window {
  public:
    // Edit1 to Edit6.
    explicit cli_window(const std::array<std::string, 6> &edits) : edits_(edits) {}

    std::string edit_text(int k) const override { return edits_[k - 1]; }
    void set_label_caption(int k, const std::string &caption) override;
    canvas &paint_box(int k) override;
    std::string number_text(double value) const override;

    // Label4 to Label7.
    const std::string &label_caption(int k) const { return labels_[k - 4]; }
    const raster_canvas &domain() const { return domain_; }
    const raster_canvas &image() const { return image_; }

  private:
    std::array<std::string, 6> edits_;
    std::array<std::string, 4> labels_{"Label4", "Label5", "Label6", "Label7"};
    raster_canvas domain_{domain_width, domain_height};
    raster_canvas image_{image_width, image_height};
};

} // namespace vantrelo
