// Pictures of the paint boxes as PNG files.
#pragma once

#include "raster_canvas.h"
#include "staged_file.h"

// Writes the picture to the file's temporary name. Throws std::runtime_error.
void save_png(const raster_canvas &picture, const staged_file &file);
