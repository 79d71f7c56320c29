#include "cli/png_file.h"

#include <QBuffer>
#include <QImage>

#include <stdexcept>

namespace vantrelo {

std::string encode_png(const raster_canvas &picture) {
    // The raster's pixels are already in Format_RGB32's layout: no copy.
    const QImage image(reinterpret_cast<const uchar *>(picture.pixels().data()),
                       picture.client_width(), picture.client_height(),
                       static_cast<qsizetype>(picture.client_width()) * 4, QImage::Format_RGB32);
    // Encoded in memory: writing to a file, QImage takes a short write on a full disk for a
    // success.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        throw std::runtime_error("cannot encode the picture as PNG");
    return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

} // namespace vantrelo
