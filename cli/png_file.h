// Pictures of the paint boxes as PNG files.
#pragma once

#include "paving/raster_canvas.h"
#include "paving/staged_file.h"

namespace vantrelo {

// Writes the picture to the file's temporary name. Throws std::runtime_error.
void save_png(const raster_canvas &picture, const staged_file &file);

} // namespace vantrelo
