#include "app/main_window.h"

#include "app/settings_dialog.h"
#include "interval/eval.h"
#include "interval/fp_fault.h"
#include "paving/repere.h"
#include "paving/run_state.h"
#include "paving/sivia.h"

namespace vantrelo {

TForm1 *Form1 = nullptr;

namespace {

// The example maps: formulas as typed, whole-number bounds as numbers, the upper y bound as text.
struct example {
    const char *f1;
    const char *f2;
    int x_lower;
    int x_upper;
    int y_lower;
    const char *y_upper;
};

constexpr example m_function{"x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", -4, 4, 0, ".2"};
constexpr example ribbon_function{"(1-y)*Cos(x)+1/2*x", "(1-y)*Sin(x)", -1, 4, 0, ".1"};

QString qtext(const std::string &text) { return QString::fromStdString(text); }

void load_example(TForm1 &form, const example &e) {
    if (form.running())
        return;
    form.Edit1->setText(e.f1);
    form.Edit2->setText(e.f2);
    form.Edit3->setText(qtext(form.number_text(e.x_lower)));
    form.Edit4->setText(qtext(form.number_text(e.x_upper)));
    form.Edit5->setText(qtext(form.number_text(e.y_lower)));
    form.Edit6->setText(e.y_upper);
    form.planar_domain = true;
}

} // namespace

TForm1::TForm1(error_reporter &errors, number_format numbers)
    : errors_(errors), numbers_(numbers), run_(errors, numbers) {
    build_controls();
    connect_handlers();
    run_done = false;
    planar_domain = true;
    Edit1->setText("x^2");
    Edit2->setText("y^2");
    Edit3->setText(qtext(number_text(-1)));
    Edit4->setText(qtext(number_text(1)));
    Edit5->setText(qtext(number_text(-0.1)));
    Edit6->setText(qtext(number_text(0.1)));
    precision = 0.01;
}

void TForm1::connect_handlers() {
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(PaintBox1, &TPaintBox::mouse_moved, this, &TForm1::PaintBox1MouseMove);
    connect(Precision1, &QAction::triggered, this, &TForm1::Precision1Click);
    connect(Dimension1, &QAction::triggered, this, &TForm1::Dimension1Click);
    connect(Mfunction1, &QAction::triggered, this, &TForm1::Mfunction1Click);
    connect(Ribbonfunction1, &QAction::triggered, this, &TForm1::Ribbonfunction1Click);
    connect(stop_button, &QPushButton::clicked, &run_, &run_controller::stop);
    connect(&run_, &run_controller::status_changed, status_line, &QLabel::setText);
    connect(&run_, &run_controller::running_changed, this, &TForm1::enable_commands);
    connect(&run_, &run_controller::running_changed, this, &TForm1::running_changed);
}

void TForm1::enable_commands(bool running) {
    Button2->setEnabled(!running);
    Mfunction1->setEnabled(!running);
    Ribbonfunction1->setEnabled(!running);
    stop_button->setEnabled(running);
}

void TForm1::Button1Click() { clear_frame(image_frame); }

void TForm1::Button2Click() {
    // The worker reads the formula table until its paving ends.
    if (running())
        return;
    formula_table.clear();
    if (!planar_domain)
        return;
    reporting_faults(errors_, [this] {
        // A refused run has blanked both paint boxes: the last run's status no longer applies.
        status_line->clear();
        const box domain = prepare_run(*this);
        run_.start(domain, unwritten_files);
    });
}

void TForm1::PaintBox1MouseMove(int X, int Y) {
    reporting_faults(errors_, [this, X, Y] { probe(X, Y); });
}

void TForm1::Precision1Click() { open_settings(true); }

void TForm1::Dimension1Click() { open_settings(false); }

void TForm1::Mfunction1Click() { load_example(*this, m_function); }

void TForm1::Ribbonfunction1Click() { load_example(*this, ribbon_function); }

// Columns 0 to W - 1 span x_min to x_max and rows 0 to H - 1 span y_max to y_min, in the order
// the bounds were typed; points past the edges are extrapolated.
void TForm1::probe(int X, int Y) {
    const double W = PaintBox1->client_width();
    const double H = PaintBox1->client_height();
    Label1->setText("x = ");
    mouse_x = x_min + X / (W - 1) * (x_max - x_min);
    Label1->setText(Label1->text() + qtext(number_text(mouse_x)));
    Label2->setText("y = ");
    mouse_y = y_min + (1 - Y / (H - 1)) * (y_max - y_min);
    Label2->setText(Label2->text() + qtext(number_text(mouse_y)));
    mark_image();
}

// A fault in F1 or F2 at the point ends the move here: the labels are written, no mark is drawn.
void TForm1::mark_image() {
    if (!run_done || formula_table.size() < 2)
        return;
    fp_fault_scope scope;
    const double a = eval_point(formula_table[0], mouse_x, mouse_y);
    const double b = eval_point(formula_table[1], mouse_x, mouse_y);
    check_fp_faults();
    const interval half_side(-probe_half_width, probe_half_width);
    box m(2, true);
    m[1] = interval(a) + half_side;
    m[2] = interval(b) + half_side;
    draw_box(image_frame, m, clBlue, clBlue, bsSolid);
}

void TForm1::open_settings(bool precision_half) {
    Form2 = new TForm2(this);
    Form2->Edit1->setText(qtext(number_text(precision)));
    Form2->RadioGroup1->set_item_index(planar_domain ? 0 : 1);
    Form2->show_half(precision_half);
    Form2->show();
}

std::string TForm1::edit_text(int k) const {
    const std::string typed = edits()[k - 1]->text().toStdString();
    // A comma in a formula is the formula's own decimal point; bounds are read as shown.
    return k <= 2 ? typed : numbers_.classic(typed);
}

void TForm1::set_label_caption(int k, const std::string &caption) {
    set_fitted_caption(axis_labels()[k - 4], qtext(caption));
}

canvas &TForm1::paint_box(int k) {
    if (k == 1)
        return *PaintBox1;
    return *PaintBox2;
}

std::string TForm1::number_text(double value) const { return numbers_.text(value); }

} // namespace vantrelo
