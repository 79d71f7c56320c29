// The main window without a screen: the six texts, the two paint boxes at the window's sizes held
// in memory, and what a run leaves in the window. The command line, the tests, the benchmarks and
// the fuzz targets drive runs through it.
#pragma once

#include "paving/raster_canvas.h"
#include "paving/run_window.h"

#include <array>
#include <optional>
#include <string>

namespace vantrelo {

inline constexpr int domain_width = 497;
inline constexpr int domain_height = 361;
inline constexpr int image_width = 337;
inline constexpr int image_height = 265;

class headless_window : public run_window {
  public:
    headless_window() = default;
    explicit headless_window(const run_texts &texts) : texts_(texts) {}

    run_texts texts() const override { return texts_; }
    run_texts &edit_texts() { return texts_; }
    canvas &plane_canvas(plane p) override;
    void frames_bound(const run_frames &frames) override { frames_ = frames; }

    // The frames of the last run that got as far as its bounds.
    const std::optional<run_frames> &frames() const { return frames_; }
    // Label4 to Label7 as the window shows them: the ends of the last run's image plane, or of
    // the image plane every run shows.
    std::array<std::string, 4> image_plane_captions() const;
    const raster_canvas &domain() const { return domain_; }
    const raster_canvas &image() const { return image_; }

  private:
    run_texts texts_;
    std::optional<run_frames> frames_;
    raster_canvas domain_{domain_width, domain_height};
    raster_canvas image_{image_width, image_height};
};

} // namespace vantrelo
