// Pictures of the paint boxes as PNG files.
#pragma once

#include "paving/raster_canvas.h"

#include <string>

namespace vantrelo {

// The PNG file's bytes. Throws std::runtime_error.
std::string encode_png(const raster_canvas &picture);

} // namespace vantrelo
