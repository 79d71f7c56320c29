#include "paving/headless_window.h"

#include "paving/number_text.h"

namespace vantrelo {

canvas &headless_window::plane_canvas(plane p) {
    if (p == plane::domain)
        return domain_;
    return image_;
}

// No user locale here: the point is the decimal separator.
std::array<std::string, 4> headless_window::image_plane_captions() const {
    if (!frames_)
        return {float_to_str(image_plane_ends[0]), float_to_str(image_plane_ends[1]),
                float_to_str(image_plane_ends[2]), float_to_str(image_plane_ends[3])};
    return {float_to_str(frames_->image_x_min), float_to_str(frames_->image_x_max),
            float_to_str(frames_->image_y_min), float_to_str(frames_->image_y_max)};
}

} // namespace vantrelo
