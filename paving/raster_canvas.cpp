#include "paving/raster_canvas.h"

#include <algorithm>

namespace vantrelo {

namespace {

std::uint32_t packed(tcolor c) {
    return 0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
}

} // namespace

raster_canvas::raster_canvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
              packed(clWhite)) {}

tcolor raster_canvas::pixel(int x, int y) const {
    const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p)};
}

// Corners are widened to 64 bits, so max - 1 and the clipping never overflow.
void raster_canvas::rectangle(int x1, int y1, int x2, int y2) {
    const long long left = std::min(x1, x2);
    const long long right = static_cast<long long>(std::max(x1, x2)) - 1;
    const long long top = std::min(y1, y2);
    const long long bottom = static_cast<long long>(std::max(y1, y2)) - 1;
    if (left > right || top > bottom) {
        return;
    }
    if (brush_style_ == bsSolid) {
        fill(left, top, right, bottom, brush_color_);
        // The outline lies on the filled area: in the brush's colour it changes nothing.
        if (pen_color_ == brush_color_)
            return;
    }
    fill(left, top, right, top, pen_color_);
    fill(left, bottom, right, bottom, pen_color_);
    fill(left, top, left, bottom, pen_color_);
    fill(right, top, right, bottom, pen_color_);
}

// Paints columns x_lo to x_hi and rows y_lo to y_hi, both inclusive, clipped to the surface.
void raster_canvas::fill(long long x_lo, long long y_lo, long long x_hi, long long y_hi,
                         tcolor color) {
    const long long x_from = std::max(x_lo, 0LL);
    const long long x_to = std::min(x_hi, static_cast<long long>(width_) - 1);
    const long long y_from = std::max(y_lo, 0LL);
    const long long y_to = std::min(y_hi, static_cast<long long>(height_) - 1);
    if (x_from > x_to) {
        return;
    }
    const std::uint32_t value = packed(color);
    for (long long y = y_from; y <= y_to; ++y) {
        const auto row = pixels_.begin() + y * width_;
        std::fill(row + x_from, row + x_to + 1, value);
    }
}

} // namespace vantrelo
