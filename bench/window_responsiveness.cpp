// How the window holds up while a run draws millions of boxes: how often the status line changes,
// how late the event loop answers a 20 ms timer, how many pixels the paint events copy, and how
// long Stop takes to end the run. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_window_responsiveness [epsilon] [seconds]
#include "app/main_window.h"
#include "app/settings_dialog.h"
#include "paving/run_driver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vantrelo;

namespace {

// Counts the paint events of a paint box and the pixels they copy.
class paint_counter : public QObject {
  public:
    long events = 0;
    long long pixels = 0;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            ++events;
            const QRect r = static_cast<QPaintEvent *>(event)->rect();
            pixels += static_cast<long long>(r.width()) * r.height();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The gaps between the status line's changes and between the ticks of a 20 ms timer.
struct gap_watch {
    QElapsedTimer clock;
    qint64 last_ms = 0;
    qint64 longest_ms = 0;
    long count = 0;

    void start() {
        clock.start();
        last_ms = 0;
    }
    void tick() {
        const qint64 now = clock.elapsed();
        longest_ms = std::max(longest_ms, now - last_ms);
        last_ms = now;
        ++count;
    }
};

long drawn_boxes(const pave_progress &p) {
    long total = p.outside;
    for (const long n : p.drawn)
        total += n;
    return total;
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const double epsilon = argc > 1 ? std::atof(argv[1]) : 1.5625e-5;
    const int run_ms = static_cast<int>(1000 * (argc > 2 ? std::atof(argv[2]) : 4.0));
    printing_reporter errors;
    TForm1 form(errors, number_format::user_locale());
    Form1 = &form;
    Form2 = new TForm2(&form);
    form.show();
    form.Mfunction1->trigger();

    paint_counter paints;
    form.PaintBox1->installEventFilter(&paints);
    gap_watch status, timer_ticks;
    QObject::connect(&form.run(), &run_controller::status_changed, [&] { status.tick(); });
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { timer_ticks.tick(); });

    run_settings settings;
    settings.options.epsilon = epsilon;
    settings.latex_folder = QDir::tempPath().toStdString();
    prepared_run run = prepare_run(form, settings);
    status.start();
    timer_ticks.start();
    ticker.start(20);
    form.run().start(std::move(run.inputs));

    QElapsedTimer stop_clock;
    qint64 stop_ms = -1;
    QObject::connect(&form.run(), &run_controller::running_changed, [&](bool running) {
        if (!running) {
            stop_ms = stop_clock.isValid() ? stop_clock.elapsed() : -1;
            application.quit();
        }
    });
    QTimer::singleShot(run_ms, [&] {
        stop_clock.start();
        form.stop_button->click();
    });
    application.exec();

    const long boxes = drawn_boxes(form.run().progress());
    std::printf("epsilon %g, run %.1f s, boxes drawn %ld\n", epsilon, run_ms / 1000.0, boxes);
    std::printf("status line: %ld changes, longest gap %lld ms\n", status.count,
                static_cast<long long>(status.longest_ms));
    std::printf("20 ms timer: %ld ticks, longest gap %lld ms\n", timer_ticks.count,
                static_cast<long long>(timer_ticks.longest_ms));
    std::printf("domain paint events: %ld, pixels copied %lld (%.2f per box)\n", paints.events,
                paints.pixels, boxes > 0 ? static_cast<double>(paints.pixels) / boxes : 0.0);
    if (stop_ms < 0)
        std::printf("the run ended before Stop\n");
    else
        std::printf("Stop to the run's end: %lld ms\n", static_cast<long long>(stop_ms));
    return 0;
}
