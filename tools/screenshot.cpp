// Opens the window, runs the start-up example and both menu examples to completion, sweeps the
// mouse across the domain so that the image plane shows the probe's trail, and saves the window
// after each as a PNG file in the folder given (start-up.png, m-function.png, ribbon-function.png),
// then inspects a fuchsia box of the Ribbon function (ribbon-inspector.png) and zooms into the
// start-up example (start-up-zoom.png).
#include "app/main_window.h"
#include "app/settings_dialog.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <cstdio>

using namespace vantrelo;

namespace {

struct shot {
    const char *file;
    QAction *example;
};

void wait_for_run_end(const TForm1 &form) {
    while (form.running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// The diagonal from the top-left corner to the bottom-right one, as the mouse would sweep it.
void sweep_probe(TForm1 &form) {
    const int w = form.PaintBox1->width();
    const int h = form.PaintBox1->height();
    for (int step = 0; step <= 200; ++step) {
        const QPointF p(step * (w - 1) / 200.0, step * (h - 1) / 200.0);
        QMouseEvent move(QEvent::MouseMove, p, form.PaintBox1->mapToGlobal(p), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.PaintBox1, &move);
    }
    QCoreApplication::processEvents();
}

void send_mouse(TForm1 &form, QEvent::Type type, QPoint p, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(p), form.PaintBox1->mapToGlobal(QPointF(p)), Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(form.PaintBox1, &event);
}

void click(TForm1 &form, QPoint p) {
    send_mouse(form, QEvent::MouseButtonPress, p, Qt::LeftButton);
    send_mouse(form, QEvent::MouseButtonRelease, p, Qt::NoButton);
    QCoreApplication::processEvents();
}

// The middle of the widest run of fuchsia pixels in the middle row of the domain picture.
QPoint fuchsia_point(TForm1 &form) {
    const QImage shown = form.PaintBox1->grab().toImage();
    const int y = shown.height() / 2;
    int best = -1, best_length = 0, length = 0;
    for (int x = 0; x < shown.width(); ++x) {
        length = shown.pixelColor(x, y) == QColor(255, 0, 255) ? length + 1 : 0;
        if (length > best_length) {
            best_length = length;
            best = x - length / 2;
        }
    }
    return {best, y};
}

// A drag of the left button over the domain picture, as the zoom reads it.
void drag(TForm1 &form, QPoint from, QPoint to) {
    send_mouse(form, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send_mouse(form, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send_mouse(form, QEvent::MouseMove, to, Qt::LeftButton);
    send_mouse(form, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

bool save(TForm1 &form, const QDir &folder, const char *file) {
    std::printf("%s: %s\n", file, form.status_line->text().toStdString().c_str());
    return form.grab().save(folder.filePath(file));
}

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    const QDir folder(argc > 1 ? argv[1] : ".");
    printing_reporter errors;
    TForm1 form(errors, number_format::user_locale());
    Form1 = &form;
    Form2 = new TForm2(&form);
    form.show();
    for (const shot &s : {shot{"start-up.png", nullptr}, shot{"m-function.png", form.Mfunction1},
                          shot{"ribbon-function.png", form.Ribbonfunction1}}) {
        if (s.example != nullptr)
            s.example->trigger();
        form.Button2->click();
        wait_for_run_end(form);
        sweep_probe(form);
        if (!save(form, folder, s.file))
            return 1;
    }
    // The inspector on a fuchsia box of the Ribbon function, then a zoom around it.
    const QPoint fuchsia = fuchsia_point(form);
    click(form, fuchsia);
    if (!save(form, folder, "ribbon-inspector.png"))
        return 1;
    // A zoom keeps the degrees only where the zoomed domain keeps every preimage: the start-up
    // example around the origin, where (+-x, +-y) stay inside.
    form.Edit1->setText("x^2");
    form.Edit2->setText("y^2");
    form.Edit3->setText("-1");
    form.Edit4->setText("1");
    form.Edit5->setText("-0.1");
    form.Edit6->setText("0.1");
    form.Button2->click();
    wait_for_run_end(form);
    const QPoint middle(form.PaintBox1->width() / 2, form.PaintBox1->height() / 2);
    drag(form, middle - QPoint(100, 60), middle + QPoint(100, 60));
    wait_for_run_end(form);
    if (!save(form, folder, "start-up-zoom.png"))
        return 1;
    return errors.faults ? 1 : 0;
}
