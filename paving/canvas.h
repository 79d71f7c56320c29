// The drawing surface that plot frames paint on: the window backs it with its paint boxes, the
// command line and the tests with a raster image in memory.
#pragma once

#include <cstdint>

namespace vantrelo {

// A colour as red, green and blue components of 0 to 255.
struct tcolor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const tcolor &, const tcolor &) = default;
};

inline constexpr tcolor clWhite{255, 255, 255};
inline constexpr tcolor clBlue{0, 0, 255};
inline constexpr tcolor clRed{255, 0, 0};
inline constexpr tcolor clFuchsia{255, 0, 255};
inline constexpr tcolor clBlack{0, 0, 0};
inline constexpr tcolor clGreen{0, 128, 0};
inline constexpr tcolor clYellow{255, 255, 0};
inline constexpr tcolor clLightGrey{211, 211, 211};

// bsSolid fills the rectangle, bsClear only outlines it.
enum tbrush_style : int { bsSolid = 0, bsClear = 1 };

class canvas {
  public:
    virtual ~canvas() = default;
    virtual int client_width() const = 0;
    virtual int client_height() const = 0;
    virtual void set_brush_style(tbrush_style style) = 0;
    virtual void set_brush_color(tcolor color) = 0;
    virtual void set_pen_color(tcolor color) = 0;
    // Fills columns min(x1, x2) to max(x1, x2) - 1 and rows min(y1, y2) to max(y1, y2) - 1 with
    // the brush and outlines that area with a 1-pixel pen, clipped to the surface.
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
    // False for a surface that keeps nothing drawn on it, a picture no one will look at: a run
    // may then leave the pixels of its boxes unworked.
    virtual bool keeps_drawing() const { return true; }
};

} // namespace vantrelo
