// The window's File menu: the last run's pictures saved as the command line's figures, and maps
// opened into the fields and saved from them.
#include "app/main_window.h"

#include "figure/figure_writer.h"
#include "paving/staged_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <stdexcept>

namespace vantrelo {

namespace {

QString ask_with_dialog(QWidget *parent, const QString &caption, const QString &filter,
                        bool saving) {
    return saving ? QFileDialog::getSaveFileName(parent, caption, QString(), filter)
                  : QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

figure_format picture_format(const QString &path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "png")
        return figure_format::png;
    if (suffix == "svg")
        return figure_format::svg;
    if (suffix == "pdf")
        return figure_format::pdf;
    throw std::runtime_error("Picture not saved: the file name must end in .png, .svg or .pdf");
}

} // namespace

void TForm1::connect_file_menu() {
    choose_file = [this](const QString &caption, const QString &filter, bool saving) {
        return ask_with_dialog(this, caption, filter, saving);
    };
    connect(Savepicture1, &QAction::triggered, this, &TForm1::Savepicture1Click);
    connect(Saveimagepicture1, &QAction::triggered, this, &TForm1::Saveimagepicture1Click);
}

// A figure's caption tells the formulas as typed, not as simplified.
void TForm1::remember_run(const run_inputs &run) {
    run_formulas_ = run.formulas;
    figure_setup_ = figure_setup_of(run, texts());
}

void TForm1::Savepicture1Click() { save_picture(plane::domain); }

void TForm1::Saveimagepicture1Click() { save_picture(plane::image); }

// The boxes are read after the run has ended: the worker no longer adds to them.
figure TForm1::plane_figure(plane p) const {
    const std::vector<figure_box> &boxes = run_.drawn_boxes();
    if (p == plane::domain)
        return domain_figure(boxes, figure_setup_);
    const world_rect plane{image_x_min, image_x_max, image_y_min, image_y_max};
    return image_figure(image_boxes(boxes, *run_formulas_), plane, figure_setup_);
}

void TForm1::save_picture(plane p) {
    if (running() || !run_formulas_)
        return;
    const QString path = choose_file(p == plane::domain ? "Save picture" : "Save image picture",
                                     "Pictures (*.png *.svg *.pdf)", true);
    if (path.isEmpty())
        return;
    reporting_faults(errors_, [this, p, &path] {
        const figure_format format = picture_format(path);
        staged_file file(path.toStdString());
        write_figure(plane_figure(p), format, file);
        file.commit();
    });
}

} // namespace vantrelo
