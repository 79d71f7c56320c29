// A canvas backed by an image in memory: the command line saves it, the tests read its pixels.
#pragma once

#include "paving/canvas.h"

#include <cstdint>
#include <vector>

namespace vantrelo {

// Pixels are 32-bit 0xFFRRGGBB values (opaque, red in bits 16-23), row by row from the top-left
// corner, with no padding between rows: the layout of QImage::Format_RGB32.
class raster_canvas : public canvas {
  public:
    // A white surface; negative sizes count as 0.
    raster_canvas(int width, int height);

    int client_width() const override { return width_; }
    int client_height() const override { return height_; }
    void set_brush_style(tbrush_style style) override { brush_style_ = style; }
    void set_brush_color(tcolor color) override { brush_color_ = color; }
    void set_pen_color(tcolor color) override { pen_color_ = color; }
    void rectangle(int x1, int y1, int x2, int y2) override;

    tbrush_style brush_style() const { return brush_style_; }
    tcolor brush_color() const { return brush_color_; }
    tcolor pen_color() const { return pen_color_; }

    // Unchecked: 0 <= x < width, 0 <= y < height.
    tcolor pixel(int x, int y) const;
    const std::vector<std::uint32_t> &pixels() const { return pixels_; }

  private:
    void fill(long long x_lo, long long y_lo, long long x_hi, long long y_hi, tcolor color);

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    tbrush_style brush_style_ = bsSolid;
    tcolor brush_color_ = clWhite;
    tcolor pen_color_ = clBlack;
};

} // namespace vantrelo
