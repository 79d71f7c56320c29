#include "window_fixture.h"

#include "paving/raster_canvas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

namespace vantrelo {

namespace {

// Records the area that paint events cover.
class paint_recorder : public QObject {
  public:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            painted |= static_cast<QPaintEvent *>(event)->rect();
            ++events;
        }
        return false;
    }
    QRect painted;
    long events = 0;
};

struct rectangle_row {
    int x1, y1, x2, y2;
    tbrush_style style;
};

void draw(canvas &c, const rectangle_row &row) {
    c.set_brush_style(row.style);
    c.set_brush_color(clRed);
    c.set_pen_color(clBlue);
    c.rectangle(row.x1, row.y1, row.x2, row.y2);
}

// Whatever thread draws, the paint box repaints the changed area and shows what a raster surface
// shows for the same calls.
TEST(PaintBox, ShowsRectanglesDrawnFromAnotherThread) {
    const rectangle_row rows[] = {
        {5, 5, 15, 10, bsSolid}, {30, 2, 20, 28, bsClear}, {-10, -10, 3, 50, bsSolid}};
    TPaintBox box(nullptr, "box", {0, 0, 40, 30});
    raster_canvas expected(40, 30);
    box.show();
    paint_recorder recorder;
    box.installEventFilter(&recorder);
    QCoreApplication::processEvents();
    for (const rectangle_row &row : rows) {
        SCOPED_TRACE(std::to_string(row.x1) + ", " + std::to_string(row.y1));
        const raster_canvas before = expected;
        recorder.painted = QRect();
        std::thread worker([&box, &row] { draw(box, row); });
        worker.join();
        draw(expected, row);
        ASSERT_TRUE(QTest::qWaitFor([&recorder] { return !recorder.painted.isEmpty(); }, 5000));
        const QRect painted = recorder.painted;
        const QImage shown = picture(&box);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(color_at(shown, x, y), expected.pixel(x, y)) << x << ", " << y;
                if (expected.pixel(x, y) != before.pixel(x, y)) {
                    ASSERT_TRUE(painted.contains(x, y)) << "not repainted: " << x << ", " << y;
                }
            }
        }
    }
}

// A worker drawing a box every millisecond gets one repaint per frame's time, not one per box.
TEST(PaintBox, GathersTheBoxesOfAFrameIntoOneRepaint) {
    TPaintBox box(nullptr, "box", {0, 0, 40, 30});
    box.show();
    QCoreApplication::processEvents();
    paint_recorder recorder;
    box.installEventFilter(&recorder);
    std::atomic<bool> done = false;
    QElapsedTimer clock;
    clock.start();
    std::thread worker([&box, &done] {
        for (int i = 0; i < 300; ++i) {
            draw(box, {i % 40, 0, i % 40 + 1, 30, bsSolid});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&recorder] { return recorder.painted.width() == 40; }, 5000));
    // At most one repaint per 15 ms (the timer's may come a little early), and a spare one.
    EXPECT_LE(recorder.events, clock.elapsed() / 15 + 2);
}

} // namespace

} // namespace vantrelo
