// Paints a figure with QPainter: the same strokes for every kind of output device.
#pragma once

#include "paving/figure.h"

class QPainter;

namespace vantrelo {

// How boxes are drawn: over every pixel they touch, or filled over their area and outlined with a
// pen in their own colour, a quarter of a pixel wide on either side of the edge. A picture of
// pixels must not lose a box narrower than a pixel, as the window's pictures do not. A vector file
// is rendered with antialiasing, which lets the page show through between two boxes that share an
// edge at a fraction of a pixel; the outline seals those seams.
enum class box_edges { whole_pixels, sealed };

// Paints f over the painter's device, which is f.width x f.height pixels: a white page, the
// boxes, the plot's frame and ticks, the legend and the caption.
void paint_figure(QPainter &painter, const figure &f, box_edges edges);

} // namespace vantrelo
