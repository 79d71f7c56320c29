#include "app/paint_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace vantrelo {

namespace {

// About sixty repaints a second while a run draws.
constexpr int repaint_interval_ms = 16;

} // namespace

TPaintBox::TPaintBox(QWidget *parent, const char *name, QRect geometry)
    : QWidget(parent), surface_(geometry.width(), geometry.height()) {
    setObjectName(name);
    setGeometry(geometry);
    setFixedSize(geometry.size());
    setMouseTracking(true);
    // The surface covers every pixel, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaint_timer_.setSingleShot(true);
    repaint_timer_.setInterval(repaint_interval_ms);
    connect(&repaint_timer_, &QTimer::timeout, this, &TPaintBox::repaint_dirty_area);
}

void TPaintBox::set_brush_style(tbrush_style style) {
    std::lock_guard lock(mutex_);
    surface_.set_brush_style(style);
}

void TPaintBox::set_brush_color(tcolor color) {
    std::lock_guard lock(mutex_);
    surface_.set_brush_color(color);
}

void TPaintBox::set_pen_color(tcolor color) {
    std::lock_guard lock(mutex_);
    surface_.set_pen_color(color);
}

void TPaintBox::rectangle(int x1, int y1, int x2, int y2) {
    const QRect area = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                             QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1))
                           .intersected(QRect(0, 0, client_width(), client_height()));
    bool ask_repaint = false;
    {
        std::lock_guard lock(mutex_);
        surface_.rectangle(x1, y1, x2, y2);
        dirty_ |= area;
        ask_repaint = !repaint_pending_;
        repaint_pending_ = true;
    }
    // One queued request covers every rectangle drawn until the user-interface thread takes it.
    if (ask_repaint)
        QMetaObject::invokeMethod(this, &TPaintBox::repaint_soon, Qt::QueuedConnection);
}

void TPaintBox::show_picture(const raster_canvas &picture) {
    {
        std::lock_guard lock(mutex_);
        surface_ = picture;
    }
    update();
}

void TPaintBox::repaint_soon() { repaint_timer_.start(); }

void TPaintBox::repaint_dirty_area() {
    QRect area;
    {
        std::lock_guard lock(mutex_);
        area = dirty_;
        dirty_ = QRect();
        repaint_pending_ = false;
    }
    update(area);
}

// The area to repaint is copied out under the lock, so that Qt paints while the worker draws on.
void TPaintBox::paintEvent(QPaintEvent *event) {
    const QRect area = event->rect().intersected(QRect(0, 0, client_width(), client_height()));
    QImage copy(area.size(), QImage::Format_RGB32);
    {
        std::lock_guard lock(mutex_);
        const std::uint32_t *pixels = surface_.pixels().data();
        for (int row = 0; row < area.height(); ++row) {
            const std::uint32_t *from = pixels + (area.top() + row) * client_width() + area.left();
            std::copy(from, from + area.width(),
                      reinterpret_cast<std::uint32_t *>(copy.scanLine(row)));
        }
    }
    QPainter painter(this);
    painter.drawImage(area.topLeft(), copy);
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event) {
    const QPoint p = event->position().toPoint();
    emit mouse_moved(p.x(), p.y());
}

} // namespace vantrelo
