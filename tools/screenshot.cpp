// Opens the window, runs the start-up example and both menu examples to completion, sweeps the
// mouse across the domain so that the image plane shows the probe's trail, and saves the window
// after each as a PNG file in the folder given (start-up.png, m-function.png, ribbon-function.png).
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
        std::printf("%s: %s\n", s.file, form.status_line->text().toStdString().c_str());
        sweep_probe(form);
        if (!form.grab().save(folder.filePath(s.file)))
            return 1;
    }
    return errors.faults ? 1 : 0;
}
