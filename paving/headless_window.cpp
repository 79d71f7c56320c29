/*
 * Gives a run its surfaces to draw on, with or without pixels, and writes the image plane's ends
 * as text, from the default plane until a run has bound its frames.
 */
#include "paving/headless_window.h"

#include "paving/number_text.h"

namespace vantrelo {

// A plane that is not kept gets a 0 by 0 raster in place of the full size set in the class.
headless_window::headless_window(const run_texts &texts, kept_planes kept)
    : texts_(texts), kept_(kept),
      domain_(kept.domain ? domain_width : 0, kept.domain ? domain_height : 0),
      image_(kept.image ? image_width : 0, kept.image ? image_height : 0) {}

canvas &headless_window::plane_canvas(plane p) {
    if (p == plane::domain)
        return kept_.domain ? static_cast<canvas &>(domain_) : unkept_domain_;
    return kept_.image ? static_cast<canvas &>(image_) : unkept_image_;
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
