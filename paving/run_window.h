// What the run driver needs of a main window: the texts a run reads, the two planes it draws in,
// and a word when it has bound them. The Qt window and the headless one implement it.
#pragma once

#include "paving/canvas.h"

#include <string>

namespace vantrelo {

// The domain's paint box (PaintBox1) and the image plane's (PaintBox2).
enum class plane { domain, image };

// The six fields of a run: the formulas as typed, the bounds as classic-locale number texts.
struct run_texts {
    std::string f1, f2;
    std::string x_lower, x_upper, y_lower, y_upper;
    friend bool operator==(const run_texts &, const run_texts &) = default;
};

// The image plane that every run shows, [-6, 6] x [-4, 4], as x_min, x_max, y_min, y_max.
inline constexpr double image_plane_ends[4] = {-6, 6, -4, 4};

// The world rectangles of a run's two planes: the domain in the order its bounds were typed, and
// the image plane.
struct run_frames {
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    double image_x_min = 0, image_x_max = 0, image_y_min = 0, image_y_max = 0;
};

class run_window {
  public:
    virtual ~run_window() = default;

    virtual run_texts texts() const = 0;
    virtual canvas &plane_canvas(plane p) = 0;
    // The run has read its bounds and blanked both planes: the window keeps the frames (for the
    // mouse probe) and shows the image plane's ends.
    virtual void frames_bound(const run_frames &frames) = 0;
};

} // namespace vantrelo
