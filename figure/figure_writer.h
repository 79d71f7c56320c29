// Figures as files: SVG, PDF (a page the figure's size) or PNG, encoded in memory and written
// through a staged file, so that each appears whole or not at all.
#pragma once

#include "paving/figure.h"
#include "paving/staged_file.h"

#include <QByteArray>

namespace vantrelo {

// The file's bytes. Needs a QGuiApplication for its fonts: without one, an offscreen one is made
// for the rest of the process. Throws std::runtime_error, or std::invalid_argument for a figure
// too small for its plot.
QByteArray encode_figure(const figure &f, figure_format format);

// Writes the figure to the file's temporary name. Throws as encode_figure and staged_file::write.
void write_figure(const figure &f, figure_format format, staged_file &file);

} // namespace vantrelo
