// The window's File menu: the last run's pictures saved as the command line's figures, and maps
// opened into the fields and saved from them.
#include "app/main_window.h"

#include "app/settings_dialog.h"
#include "figure/figure_writer.h"
#include "paving/map_file.h"
#include "paving/number_text.h"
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

const QString map_filter = "Maps (*.map);;All files (*)";

// A map the window cannot run at is refused whole, before any field changes.
void check_precision(const map_file &map) {
    if (map.epsilon && *map.epsilon < finest_precision)
        throw std::runtime_error("Map not opened: epsilon " + float_to_str(*map.epsilon) +
                                 " is finer than 1e-05, the finest precision of the window");
}

// Says which command a file's fault stopped: "Map not opened: line 3: unknown key 'foo'".
template <class Work> auto saying(const char *what, Work &&work) {
    try {
        return work();
    } catch (const std::runtime_error &error) {
        throw std::runtime_error(std::string(what) + error.what());
    }
}

} // namespace

void TForm1::connect_file_menu() {
    choose_file = [this](const QString &caption, const QString &filter, bool saving) {
        return ask_with_dialog(this, caption, filter, saving);
    };
    connect(Openmap1, &QAction::triggered, this, &TForm1::Openmap1Click);
    connect(Savemap1, &QAction::triggered, this, &TForm1::Savemap1Click);
    connect(Savepicture1, &QAction::triggered, this, &TForm1::Savepicture1Click);
    connect(Saveimagepicture1, &QAction::triggered, this, &TForm1::Saveimagepicture1Click);
}

// A key the file leaves out leaves its field as it was; bounds are shown as the file types them,
// which the fields read whatever the locale.
void TForm1::Openmap1Click() {
    if (running())
        return;
    const QString path = choose_file("Open map", map_filter, false);
    if (path.isEmpty())
        return;
    reporting_faults(errors_, [this, &path] {
        const map_file map =
            saying("Map not opened: ", [&path] { return read_map_file(path.toStdString()); });
        check_precision(map);
        if (map.f1)
            Edit1->setText(qtext(*map.f1));
        if (map.f2)
            Edit2->setText(qtext(*map.f2));
        if (map.x) {
            Edit3->setText(qtext(map.x->lower));
            Edit4->setText(qtext(map.x->upper));
        }
        if (map.y) {
            Edit5->setText(qtext(map.y->lower));
            Edit6->setText(qtext(map.y->upper));
        }
        if (map.epsilon)
            precision = *map.epsilon;
        if (map.mode)
            Rigorousrounding1->setChecked(*map.mode == rounding_mode::rigorous);
        planar_domain = true;
    });
}

// What the fields, the precision and the rounding entry hold now, as the next run would read it.
void TForm1::Savemap1Click() {
    const QString path = choose_file("Save map", map_filter, true);
    if (path.isEmpty())
        return;
    reporting_faults(errors_, [this, &path] {
        const run_texts t = texts();
        map_file map;
        map.f1 = t.f1;
        map.f2 = t.f2;
        map.x = bound_texts{t.x_lower, t.x_upper};
        map.y = bound_texts{t.y_lower, t.y_upper};
        map.epsilon = precision;
        map.mode = rounding;
        saying("Map not saved: ", [&] { write_map_file(map, path.toStdString()); });
    });
}

// A figure's caption tells the formulas as typed, not as simplified.
void TForm1::remember_run(const run_inputs &run) {
    figure_setup_ = figure_setup_of(run, texts());
    inspection_ = inspection_inputs{run.formulas, run.domain, run.options.epsilon};
}

void TForm1::Savepicture1Click() { save_picture(plane::domain); }

void TForm1::Saveimagepicture1Click() { save_picture(plane::image); }

// The boxes are read after the run has ended: the worker no longer adds to them.
figure TForm1::plane_figure(plane p) const {
    if (p == plane::domain)
        return domain_figure(run_.drawn_boxes(), figure_setup_);
    const paving_image &image = *run_.image();
    return image_figure(image.boxes, image.plane, figure_setup_);
}

void TForm1::save_picture(plane p) {
    if (running() || !run_.image())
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
