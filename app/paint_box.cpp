/*
 * Keeps a plot's pixels in memory, copies them to the screen when Qt asks, and turns left-button
 * gestures into clicks or dragged areas. Drawing changes the surface under the mutex and adds to a
 * dirty area; a queued call then starts a short timer on the widget's thread, and its timeout
 * passes the gathered area to Qt. Outlines and the rubber band are laid over the picture, so they
 * can change without redrawing it. A gesture runs from press through moves to release, sharing the
 * press position and the drag flags.
 */
#include "app/paint_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace vantrelo {

namespace {

// About sixty repaints a second while a run draws.
constexpr int repaint_interval_ms = 16;

// One direction is enough: from (10, 10), a move to (13, 13) is still near, while (14, 10) is far.
bool far_apart(QPoint a, QPoint b) {
    return std::abs(a.x() - b.x()) >= drag_threshold || std::abs(a.y() - b.y()) >= drag_threshold;
}

} // namespace

TPaintBox::TPaintBox(QWidget *parent, const char *name, QRect geometry)
    : QWidget(parent), surface_(geometry.width(), geometry.height()),
      band_(new QRubberBand(QRubberBand::Rectangle, this)) {
    setObjectName(name);
    setGeometry(geometry);
    setFixedSize(geometry.size());
    // Without tracking, Qt sends moves only while a button is held, and mouse_moved has to report
    // the others too.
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
    // The right and bottom edges are exclusive here but inclusive in QRect, hence the - 1: corners
    // (10, 20) and (30, 40), in either order, mark columns 10 to 29 and rows 20 to 39.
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

// Reached through the queued call, so it runs on the widget's own thread, the only one that may
// start the timer.
void TPaintBox::repaint_soon() { repaint_timer_.start(); }

void TPaintBox::repaint_dirty_area() {
    QRect area;
    {
        std::lock_guard lock(mutex_);
        // The area and the flag are reset under one lock. A rectangle drawn just after it finds no
        // request pending and queues a new one, so no change goes unpainted.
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
            // Pixels lie row after row: in a surface 497 wide, an area starting at row 2, column 5
            // begins at index 2 * 497 + 5 = 999.
            const std::uint32_t *from = pixels + (area.top() + row) * client_width() + area.left();
            std::copy(from, from + area.width(),
                      reinterpret_cast<std::uint32_t *>(copy.scanLine(row)));
        }
    }
    QPainter painter(this);
    painter.drawImage(area.topLeft(), copy);
    paint_outlines(painter);
}

void TPaintBox::set_outlines(std::vector<picture_outline> outlines) {
    outlines_ = std::move(outlines);
    update();
}

// One-pixel lines on the outline's own first and last columns and rows; the word above it, or
// below when there is no room above.
void TPaintBox::paint_outlines(QPainter &painter) const {
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    for (const picture_outline &o : outlines_) {
        painter.setPen(QPen(o.color, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(o.area.adjusted(0, 0, -1, -1));
        if (o.label.isEmpty())
            continue;
        // The word is 12 pixels high, so an outline whose top is 12 or more has room for it above:
        // a top of 40 puts it on rows 28 to 39.
        const int top = o.area.top() >= 12 ? o.area.top() - 12 : o.area.bottom() + 2;
        painter.drawText(QRect(o.area.left(), top, 200, 12), Qt::AlignLeft | Qt::AlignVCenter,
                         o.label);
    }
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event) {
    const QPoint p = event->position().toPoint();
    emit mouse_moved(p.x(), p.y());
    if (pressed_ && (event->buttons() & Qt::LeftButton) != 0)
        follow_drag(p);
}

void TPaintBox::set_dragging(bool allowed) {
    dragging_allowed_ = allowed;
    if (!allowed)
        band_->hide();
}

void TPaintBox::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    dragging_ = false;
    press_ = event->position().toPoint();
}

void TPaintBox::follow_drag(QPoint to) {
    // Once far from the press, the gesture stays a drag even if the pointer returns, so its
    // release is not taken for a click. This is noted even when dragging is not allowed.
    dragging_ = dragging_ || far_apart(press_, to);
    if (!dragging_ || !dragging_allowed_)
        return;
    band_->setGeometry(dragged_area(to));
    band_->show();
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    band_->hide();
    const QPoint p = event->position().toPoint();
    if (far_apart(press_, p)) {
        if (dragging_allowed_)
            emit area_dragged(dragged_area(p));
    } else if (!dragging_) {
        emit domain_clicked(press_.x(), press_.y());
    }
}

// The pointer may leave the paint box while the button is held; the area stops at its edges.
QRect TPaintBox::dragged_area(QPoint to) const {
    // Sorting the coordinates lets a drag go in any direction: a press at (50, 80) and a pointer
    // at (20, 90) give columns 20 to 50 and rows 80 to 90.
    const QPoint top_left(std::min(press_.x(), to.x()), std::min(press_.y(), to.y()));
    const QPoint bottom_right(std::max(press_.x(), to.x()), std::max(press_.y(), to.y()));
    return QRect(top_left, bottom_right).intersected(rect());
}

} // namespace vantrelo
