// A paint box of the window: a surface of its own that plot frames draw on, shown by the paint
// event. A run's worker thread draws on the domain paint box while the user-interface thread
// paints it, so the surface sits behind a mutex and drawing only asks for a repaint.
#pragma once

#include "paving/canvas.h"
#include "paving/raster_canvas.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRubberBand>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <mutex>
#include <vector>

class QPainter;

namespace vantrelo {

// A press and release nearer than this many pixels in both directions is a click, not a drag.
inline constexpr int drag_threshold = 4;

// A rectangle outlined over a paint box's picture, not drawn into it, with a word beside it.
struct picture_outline {
    QRect area;
    QColor color;
    QString label;
};

class TPaintBox : public QWidget, public canvas {
    Q_OBJECT

  public:
    // A white surface of the geometry's size, fixed for the paint box's life.
    TPaintBox(QWidget *parent, const char *name, QRect geometry);

    int client_width() const override { return surface_.client_width(); }
    int client_height() const override { return surface_.client_height(); }
    void set_brush_style(tbrush_style style) override;
    void set_brush_color(tcolor color) override;
    void set_pen_color(tcolor color) override;
    // Safe from any thread; the changed area is repainted later on the user-interface thread.
    void rectangle(int x1, int y1, int x2, int y2) override;
    // Shows a whole picture of the paint box's size in place of what it showed.
    void show_picture(const raster_canvas &picture);
    // Outlines shown over the picture until the next call; none by default.
    void set_outlines(std::vector<picture_outline> outlines);
    const std::vector<picture_outline> &outlines() const { return outlines_; }
    // Whether a drag with the left button shows a rubber band and ends in area_dragged; a click is
    // reported either way. Off at first.
    void set_dragging(bool allowed);

  signals:
    // Mouse position in pixels from the top-left corner, with or without a button held.
    void mouse_moved(int x, int y);
    // The left button pressed and released without a drag, at the press's position.
    void domain_clicked(int x, int y);
    // A drag with the left button released at least drag_threshold pixels from its press in one
    // direction: the pixels it spans, both corners included, within the paint box. A drag brought
    // back nearer than that to its press is given up, and reports nothing.
    void area_dragged(const QRect &area);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void repaint_soon();
    void paint_outlines(QPainter &painter) const;
    void repaint_dirty_area();
    void follow_drag(QPoint to);
    QRect dragged_area(QPoint to) const;

    mutable std::mutex mutex_;
    raster_canvas surface_;
    QRect dirty_;
    bool repaint_pending_ = false;
    // Gathers the rectangles of a frame's time into one repaint: a worker draws thousands of boxes
    // a second, and a paint event for each would keep the user-interface thread busy.
    QTimer repaint_timer_;
    std::vector<picture_outline> outlines_;

    // A left-button press under way: where it began, and whether it has become a drag.
    bool dragging_allowed_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint press_;
    // Drawn over the picture, never into it.
    QRubberBand *band_;
};

} // namespace vantrelo
