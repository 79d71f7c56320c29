// The main window without a screen: the six texts, the two paint boxes at the window's sizes held
// in memory, and what a run leaves in the window. The command line, the tests, the benchmarks and
// the fuzz targets drive runs through it. A paint box whose picture no one will look at (a command
// line that saves no PNG of it) keeps no pixels: a run draws on a canvas of its size that drops
// what it is given, sparing the memory and the painting of every box.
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

// A surface of a paint box's size that keeps nothing drawn on it.
class unkept_canvas : public canvas {
  public:
    unkept_canvas(int width, int height) : width_(width), height_(height) {}
    int client_width() const override { return width_; }
    int client_height() const override { return height_; }
    void set_brush_style(tbrush_style) override {}
    void set_brush_color(tcolor) override {}
    void set_pen_color(tcolor) override {}
    void rectangle(int, int, int, int) override {}
    bool keeps_drawing() const override { return false; }

  private:
    int width_;
    int height_;
};

// The paint boxes whose pixels a headless window keeps.
struct kept_planes {
    bool domain = true;
    bool image = true;
};

class headless_window : public run_window {
  public:
    headless_window() = default;
    explicit headless_window(const run_texts &texts, kept_planes kept = {});

    run_texts texts() const override { return texts_; }
    run_texts &edit_texts() { return texts_; }
    canvas &plane_canvas(plane p) override;
    void frames_bound(const run_frames &frames) override { frames_ = frames; }

    // The frames of the last run that got as far as its bounds.
    const std::optional<run_frames> &frames() const { return frames_; }
    // Label4 to Label7 as the window shows them: the ends of the last run's image plane, or of
    // the image plane every run shows.
    std::array<std::string, 4> image_plane_captions() const;
    // Without pixels (0 by 0) where the plane is not kept.
    const raster_canvas &domain() const { return domain_; }
    const raster_canvas &image() const { return image_; }

  private:
    run_texts texts_;
    std::optional<run_frames> frames_;
    kept_planes kept_;
    raster_canvas domain_{domain_width, domain_height};
    raster_canvas image_{image_width, image_height};
    unkept_canvas unkept_domain_{domain_width, domain_height};
    unkept_canvas unkept_image_{image_width, image_height};
};

} // namespace vantrelo
