#include "paving/repere.h"

#include "interval/fp_fault.h"

#include <climits>
#include <cmath>

namespace vantrelo {

namespace {

// Far-off corners are clamped well outside any surface, where they draw nothing wrong; NaN
// corners fall to the low end. The margin keeps the canvas's own arithmetic away from overflow.
// The conversion truncates toward zero by itself: a separate trunc() would switch the x87 unit's
// rounding mode a second time, which costs more than the rest of the box's drawing.
int to_pixel(long double v) {
    constexpr long double limit = INT_MAX / 2;
    if (!(v > -limit))
        return -static_cast<int>(limit);
    if (v > limit)
        return static_cast<int>(limit);
    return static_cast<int>(v);
}

void prepare(canvas &c, tcolor brush, tcolor pen, tbrush_style style) {
    c.set_brush_style(style);
    c.set_brush_color(brush);
    c.set_pen_color(pen);
}

void paint(canvas &c, const frame_scale &s, const box &b) {
    const long double lax = s.ax, lbx = s.bx, lay = s.ay, lby = s.by;
    const int x1 = to_pixel(lax * b[1].lower() + lbx);
    const int y1 = to_pixel(lay * b[2].lower() + lby);
    const int x2 = to_pixel(lax * b[1].upper() + lbx + 1);
    const int y2 = to_pixel(lay * b[2].upper() + lby - 1);
    c.rectangle(x1, y1, x2, y2);
}

} // namespace

repere frame_over(canvas &paint_box, double x1, double x2, double y1, double y2) {
    repere frame;
    frame.paint_box = &paint_box;
    frame.x_range = interval(x1, x2);
    frame.y_range = interval(y1, y2);
    return frame;
}

void clear_frame(repere &frame) {
    if (frame.paint_box == nullptr)
        return;
    canvas &c = *frame.paint_box;
    c.set_brush_color(clWhite);
    c.set_pen_color(clWhite);
    c.rectangle(0, 0, c.client_width(), c.client_height());
}

// The mapping is computed in float, coefficient after coefficient, as the pixels depend on it.
namespace {

frame_scale unchecked_scale(const repere &frame) {
    const canvas &c = *frame.paint_box;
    frame_scale s;
    s.ax = static_cast<float>(c.client_width() / frame.x_range.width());
    s.bx = -s.ax * static_cast<float>(frame.x_range.lower());
    s.ay = static_cast<float>(c.client_height() / -frame.y_range.width());
    s.by = -s.ay * static_cast<float>(frame.y_range.upper());
    return s;
}

} // namespace

frame_scale scale_of(const repere &frame) {
    fp_fault_scope scope;
    const frame_scale s = unchecked_scale(frame);
    check_fp_faults();
    return s;
}

// A finite scale is one computed without a fault: from finite ranges of nonzero width, a
// division or conversion that faults gives an infinity or NaN, and the flags need not be read.
bool has_finite_scale(const repere &frame) {
    const frame_scale s = unchecked_scale(frame);
    return std::isfinite(s.ax) && std::isfinite(s.bx) && std::isfinite(s.ay) && std::isfinite(s.by);
}

void draw_box(const repere &frame, const box &b, tcolor brush, tcolor pen, tbrush_style style) {
    if (frame.paint_box == nullptr || b.empty)
        return;
    prepare(*frame.paint_box, brush, pen, style);
    paint(*frame.paint_box, scale_of(frame), b);
}

void draw_box(const repere &frame, const frame_scale &scale, const box &b, tcolor brush, tcolor pen,
              tbrush_style style) {
    if (frame.paint_box == nullptr || b.empty)
        return;
    prepare(*frame.paint_box, brush, pen, style);
    paint(*frame.paint_box, scale, b);
}

} // namespace vantrelo
