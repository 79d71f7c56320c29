// A paint box of the window: a surface of its own that plot frames draw on, shown by the paint
// event. A run's worker thread draws on the domain paint box while the user-interface thread
// paints it, so the surface sits behind a mutex and drawing only asks for a repaint.
#pragma once

#include "paving/canvas.h"
#include "paving/raster_canvas.h"

#include <QRect>
#include <QTimer>
#include <QWidget>
#include <mutex>

namespace vantrelo {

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

  signals:
    // Mouse position in pixels from the top-left corner, with or without a button held.
    void mouse_moved(int x, int y);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

  private:
    void repaint_soon();
    void repaint_dirty_area();

    mutable std::mutex mutex_;
    raster_canvas surface_;
    QRect dirty_;
    bool repaint_pending_ = false;
    // Gathers the rectangles of a frame's time into one repaint: a worker draws thousands of boxes
    // a second, and a paint event for each would keep the user-interface thread busy.
    QTimer repaint_timer_;
};

} // namespace vantrelo
