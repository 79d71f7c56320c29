#include "cli/png_file.h"

#include <QFile>
#include <QImage>

#include <stdexcept>

namespace vantrelo {

void save_png(const raster_canvas &picture, const staged_file &file) {
    // The raster's pixels are already in Format_RGB32's layout: no copy.
    const QImage image(reinterpret_cast<const uchar *>(picture.pixels().data()),
                       picture.client_width(), picture.client_height(),
                       static_cast<qsizetype>(picture.client_width()) * 4, QImage::Format_RGB32);
    if (!image.save(QFile::decodeName(file.temporary_path().c_str()), "PNG")) {
        throw std::runtime_error("cannot write " + file.final_path());
    }
}

} // namespace vantrelo
