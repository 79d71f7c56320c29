/*
 * Turns the contents of the fields into runs and shows what comes back. Button2Click leads to
 * start_run, which prepares the inputs, records them for the probe, inspector and figures, and
 * hands the paving to run_. The controller's running_changed signal then locks or unlocks the
 * commands and, at the end, brings in the finished image. Mouse moves go through probe, which
 * reads the bounds and formulas recorded for the last run rather than the fields. Handlers that
 * would disturb a paving test running() first.
 */
#include "app/main_window.h"

#include "app/settings_dialog.h"

#include "interval/eval.h"
#include "interval/fp_fault.h"
#include "paving/example_maps.h"
#include "paving/run_driver.h"
#include <cstdio>

namespace vantrelo {

TForm1 *Form1 = nullptr;

namespace {

void show_texts(TForm1 &form, const run_texts &texts) {
    form.Edit1->setText(qtext(texts.f1));
    form.Edit2->setText(qtext(texts.f2));
    form.Edit3->setText(qtext(texts.x_lower));
    form.Edit4->setText(qtext(texts.x_upper));
    form.Edit5->setText(qtext(texts.y_lower));
    form.Edit6->setText(qtext(texts.y_upper));
}

// The name must be a known example, since the lookup is dereferenced unchecked. Bounds are written
// with number_text, in the format that texts() reads back.
run_texts texts_of(const TForm1 &form, std::string_view example) {
    return example_texts(*find_example(example),
                         [&form](double value) { return form.number_text(value); });
}

void load_example(TForm1 &form, std::string_view example) {
    if (form.running())
        return;
    show_texts(form, texts_of(form, example));
    // Without this, Button2Click would refuse to run the example after the settings had chosen the
    // other kind of domain.
    form.planar_domain = true;
}

} // namespace

TForm1::TForm1(error_reporter &errors, number_format numbers)
    : errors_(errors), numbers_(numbers), run_(errors, numbers) {
    // The control pointers have no value until build_controls has run, so it must come before the
    // connections and the texts.
    build_controls();
    connect_handlers();
    run_done = false;
    planar_domain = true;
    show_texts(*this, texts_of(*this, "start"));
    show_image_plane_ends(image_plane_ends);
    precision = paving_epsilon;
}

void TForm1::connect_handlers() {
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(PaintBox1, &TPaintBox::mouse_moved, this, &TForm1::PaintBox1MouseMove);
    connect(Precision1, &QAction::triggered, this, &TForm1::Precision1Click);
    connect(Dimension1, &QAction::triggered, this, &TForm1::Dimension1Click);
    connect(Mfunction1, &QAction::triggered, this, &TForm1::Mfunction1Click);
    connect(Ribbonfunction1, &QAction::triggered, this, &TForm1::Ribbonfunction1Click);
    connect(Rigorousrounding1, &QAction::toggled, this, &TForm1::Rigorousrounding1Toggled);
    connect(stop_button, &QPushButton::clicked, &run_, &run_controller::stop);
    connect(&run_, &run_controller::status_changed, status_line, &QLabel::setText);
    // Slots run in the order they are connected: the commands are updated first, then the window's
    // own signal is passed on, and the image is shown last.
    connect(&run_, &run_controller::running_changed, this, &TForm1::enable_commands);
    connect(&run_, &run_controller::running_changed, this, &TForm1::running_changed);
    connect(&run_, &run_controller::running_changed, this, [this](bool running) {
        if (!running)
            show_paving_image();
    });
    connect_file_menu();
    connect_zoom();
    connect_keys();
    connect(PaintBox1, &TPaintBox::domain_clicked, this, &TForm1::inspect);
}

void TForm1::enable_commands(bool running) {
    Button2->setEnabled(!running);
    Mfunction1->setEnabled(!running);
    Ribbonfunction1->setEnabled(!running);
    Rigorousrounding1->setEnabled(!running);
    Openmap1->setEnabled(!running);
    // Not running is not enough here: until a run has produced an image there is nothing to save.
    Savepicture1->setEnabled(!running && run_.image().has_value());
    Saveimagepicture1->setEnabled(!running && run_.image().has_value());
    stop_button->setEnabled(running);
}

void TForm1::Button1Click() {
    clear_frame(image_frame);
    // Forgetting the marks as well keeps show_paving_image from drawing them again when a run
    // under way ends.
    marks_.clear();
}

void TForm1::Button2Click() {
    // The worker draws on PaintBox1 until its paving ends.
    if (running())
        return;
    if (!planar_domain) {
        // No run starts for a domain that is not planar. The emptied table makes mark_image return
        // early, so the probe draws no more marks for the old formulas.
        formula_table.clear();
        return;
    }
    reporting_faults(errors_, [this] { start_run(); });
}

// A refused run leaves the last run's picture, record and status line as they were.
void TForm1::start_run() {
    run_settings settings;
    settings.rounding = rounding;
    settings.options.epsilon = precision;
    settings.latex_folder = latex_folder;
    // The window's parser still reports on its standard output.
    settings.parser_messages = [](std::string_view text) {
        // A string_view need not end in a null character, so its length is passed explicitly.
        std::fwrite(text.data(), 1, text.size(), stdout);
    };
    prepared_run run = prepare_run(*this, settings);
    status_line->clear();
    formula_table = run.inputs.formulas.table();
    remember_run(run.inputs);
    unwritten_files = std::move(run.unwritten_files);
    // The inputs are moved away here, so formula_table and remember_run have to take their share
    // first. The list of unwritten files was moved into the member just above and is therefore
    // passed from there.
    run_.start(std::move(run.inputs), unwritten_files, Fitimageplane1->isChecked());
}

void TForm1::PaintBox1MouseMove(int X, int Y) {
    reporting_faults(errors_, [this, X, Y] { probe(X, Y); });
}

void TForm1::Precision1Click() { open_settings(true); }

void TForm1::Dimension1Click() { open_settings(false); }

void TForm1::Mfunction1Click() { load_example(*this, "m"); }

void TForm1::Ribbonfunction1Click() { load_example(*this, "ribbon"); }

// The legend follows the entry: light grey boxes appear only in rigorous runs.
void TForm1::Rigorousrounding1Toggled(bool checked) {
    // A run under way keeps its mode, and the entry keeps showing it.
    if (running()) {
        // Setting the entry back emits toggled again. The nested call finds the entry already in
        // the right state, so no further signal follows and the recursion ends.
        Rigorousrounding1->setChecked(rounding == rounding_mode::rigorous);
        return;
    }
    rounding = checked ? rounding_mode::rigorous : rounding_mode::nearest;
    outside_label->setVisible(checked);
}

// Columns 0 to W - 1 span x_min to x_max and rows 0 to H - 1 span y_max to y_min, in the order
// the bounds were typed; points past the edges are extrapolated.
std::array<double, 2> TForm1::world_point(int X, int Y) const {
    const double W = PaintBox1->client_width();
    const double H = PaintBox1->client_height();
    // With a width of 401 and x from -2 to 2, column 0 gives -2, column 200 gives 0 and column 400
    // gives 2. Rows count downwards, hence the 1 - Y / (H - 1): row 0 gives y_max. Both sizes must
    // exceed one pixel, or the divisor is zero.
    return {x_min + X / (W - 1) * (x_max - x_min), y_min + (1 - Y / (H - 1)) * (y_max - y_min)};
}

// The coordinates are stored before the last two calls because both read mouse_x and mouse_y.
// Before the first run the bounds are 0, so both labels show zero.
void TForm1::probe(int X, int Y) {
    const auto [x, y] = world_point(X, Y);
    Label1->setText("x = ");
    mouse_x = x;
    Label1->setText(Label1->text() + qtext(number_text(mouse_x)));
    Label2->setText("y = ");
    mouse_y = y;
    Label2->setText(Label2->text() + qtext(number_text(mouse_y)));
    show_degree_under_pointer();
    mark_image();
}

// A fault in F1 or F2 at the point ends the move here: the labels are written, no mark is drawn.
void TForm1::mark_image() {
    if (!run_done || formula_table.size() < 2)
        return;
    fp_fault_scope scope;
    const double a = eval_point(formula_table[0], mouse_x, mouse_y);
    const double b = eval_point(formula_table[1], mouse_x, mouse_y);
    // The check has to follow both evaluations and precede draw_mark, so that a faulty value is
    // neither drawn nor added to marks_.
    check_fp_faults();
    draw_mark(a, b);
    marks_.push_back({a, b});
}

// The precision and the kind of domain are both filled in, whichever half is shown. Item 0 is the
// planar domain.
void TForm1::open_settings(bool precision_half) {
    Form2 = new TForm2(this);
    Form2->Edit1->setText(qtext(number_text(precision)));
    Form2->RadioGroup1->set_item_index(planar_domain ? 0 : 1);
    Form2->show_half(precision_half);
    Form2->show();
}

run_texts TForm1::texts() const {
    // A comma in a formula is the formula's own decimal point; bounds are read as shown.
    const auto bound = [this](const QLineEdit *edit) {
        return numbers_.classic(edit->text().toStdString());
    };
    return {Edit1->text().toStdString(),
            Edit2->text().toStdString(),
            bound(Edit3),
            bound(Edit4),
            bound(Edit5),
            bound(Edit6)};
}

canvas &TForm1::plane_canvas(plane p) {
    if (p == plane::domain)
        return *PaintBox1;
    return *PaintBox2;
}

void TForm1::frames_bound(const run_frames &frames) {
    // Marks and outlines belong to the previous run's planes and would be misplaced in the new
    // ones.
    marks_.clear();
    PaintBox1->set_outlines({});
    PaintBox2->set_outlines({});
    x_min = frames.x_min;
    x_max = frames.x_max;
    y_min = frames.y_min;
    y_max = frames.y_max;
    domain_frame = frame_over(*PaintBox1, x_min, x_max, y_min, y_max);
    // This says that the frames are bound, not that the paving has ended, which running() tells.
    // The probe can therefore mark points while the worker is still busy.
    run_done = true;
    // This plane holds until the image arrives; show_paving_image then binds the plane the image
    // was actually drawn over.
    bind_image_plane(
        {frames.image_x_min, frames.image_x_max, frames.image_y_min, frames.image_y_max});
}

void TForm1::show_image_plane_ends(const double (&ends)[4]) {
    // The labels follow the order of the ends: Label4 and Label5 take the lower and upper x,
    // Label6 and Label7 the lower and upper y.
    QLabel *const labels[] = {Label4, Label5, Label6, Label7};
    for (int k = 0; k < 4; ++k)
        set_fitted_caption(labels[k], qtext(number_text(ends[k])));
}

std::string TForm1::number_text(double value) const { return numbers_.text(value); }

} // namespace vantrelo
