// A plot frame: a rectangle of the world plane shown by one paint box.
#pragma once

#include "interval/box.h"
#include "interval/interval.h"
#include "paving/canvas.h"

namespace vantrelo {

struct repere {
    interval y_range;            // bottom edge (lower bound) to top edge (upper bound)
    interval x_range;            // left edge (lower bound) to right edge (upper bound)
    canvas *paint_box = nullptr; // not owned; null until a run binds it
};

// A frame on paint_box that shows [x1, x2] x [y1, y2] of the world.
repere frame_over(canvas &paint_box, double x1, double x2, double y1, double y2);

// Paints the whole paint box white; does nothing before a paint box is bound.
void clear_frame(repere &frame);
// Draws box b of the world, filled with brush and outlined with pen; an empty box draws nothing.
// A range of zero width is an arithmetic fault (division by zero).
void draw_box(const repere &frame, const box &b, tcolor brush, tcolor pen, tbrush_style style);

// The mapping from the world to the pixels of a frame's paint box, in float, as draw_box computes
// it each time: one who draws many boxes in a frame that does not change computes it once.
struct frame_scale {
    float ax = 0, bx = 0, ay = 0, by = 0;
};
// Needs a bound paint box; throws arithmetic_fault where draw_box would.
frame_scale scale_of(const repere &frame);
// Whether the frame's scale comes out finite; needs a bound paint box and finite ranges of nonzero
// width. Reads no floating-point flags.
bool has_finite_scale(const repere &frame);
// draw_box with the frame's scale given.
void draw_box(const repere &frame, const frame_scale &scale, const box &b, tcolor brush, tcolor pen,
              tbrush_style style);

} // namespace vantrelo
