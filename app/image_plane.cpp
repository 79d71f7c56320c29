// The window's image plane: the image of the last run's paving, under the probe's marks.
#include "app/main_window.h"

namespace vantrelo {

void TForm1::draw_mark(double a, double b) {
    const interval half_side(-probe_half_width, probe_half_width);
    box m(2, true);
    m[1] = interval(a) + half_side;
    m[2] = interval(b) + half_side;
    draw_box(image_frame, m, clBlue, clBlue, bsSolid);
}

void TForm1::bind_image_plane(const world_rect &plane) {
    image_x_min = plane.x_lo;
    image_x_max = plane.x_hi;
    image_y_min = plane.y_lo;
    image_y_max = plane.y_hi;
    image_frame = frame_over(*PaintBox2, image_x_min, image_x_max, image_y_min, image_y_max);
    show_image_plane_ends({image_x_min, image_x_max, image_y_min, image_y_max});
}

// The worker drew the image on a picture of its own; the marks made during the run go over it, in
// the plane it was drawn over.
void TForm1::show_paving_image() {
    const std::optional<paving_image> &image = run_.image();
    if (!image || !run_done)
        return;
    PaintBox2->show_picture(image->picture);
    bind_image_plane(image->plane);
    for (const auto &[a, b] : marks_)
        draw_mark(a, b);
}

} // namespace vantrelo
