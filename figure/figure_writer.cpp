#include "figure/figure_writer.h"

#include "figure/figure_painter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <stdexcept>

namespace vantrelo {

namespace {

// Fonts and the PDF writer need an application object; a command line has no screen.
void ensure_application() {
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 3;
    static char name[] = "vantrelo", platform[] = "-platform", offscreen[] = "offscreen";
    static char *argv[] = {name, platform, offscreen, nullptr};
    // Kept for the rest of the process: Qt's font database lives as long as it.
    static QGuiApplication *application = new QGuiApplication(argc, argv);
    (void)application;
}

void paint_on(QPaintDevice &device, const figure &f, box_edges edges) {
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("cannot paint the figure");
    paint_figure(painter, f, edges);
    if (!painter.end())
        throw std::runtime_error("cannot finish the figure");
}

void encode_svg(const figure &f, QBuffer &buffer) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(f.width, f.height));
    svg.setViewBox(QRect(0, 0, f.width, f.height));
    svg.setTitle("Vantrelo");
    svg.setDescription(f.caption.empty() ? QString() : QString::fromStdString(f.caption.front()));
    paint_on(svg, f, box_edges::sealed);
}

// One point a pixel: the page is the figure's size, and a rendering at 72 dpi gives its pixels.
void encode_pdf(const figure &f, QBuffer &buffer) {
    QPdfWriter pdf(&buffer);
    pdf.setCreator("Vantrelo");
    pdf.setResolution(72);
    pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(f.width, f.height), QPageSize::Point),
                                  QPageLayout::Portrait, QMarginsF()));
    paint_on(pdf, f, box_edges::sealed);
}

void encode_png(const figure &f, QBuffer &buffer) {
    QImage image(f.width, f.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Painted without antialiasing: each pixel takes one box's colour, and no seam shows.
    paint_on(image, f, box_edges::whole_pixels);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("cannot encode the figure as PNG");
}

} // namespace

QByteArray encode_figure(const figure &f, figure_format format) {
    ensure_application();
    // Checked before any device opens: the devices report a failed layout as a blank page.
    lay_out(f);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot hold the figure in memory");
    switch (format) {
    case figure_format::svg:
        encode_svg(f, buffer);
        break;
    case figure_format::pdf:
        encode_pdf(f, buffer);
        break;
    case figure_format::png:
        encode_png(f, buffer);
        break;
    }
    buffer.close();
    return encoded;
}

void write_figure(const figure &f, figure_format format, staged_file &file) {
    const QByteArray encoded = encode_figure(f, format);
    file.write(std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size())));
}

} // namespace vantrelo
