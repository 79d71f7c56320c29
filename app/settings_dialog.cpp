/*
 * Builds the dialog's controls and turns a click on "OK" into new settings for the main window.
 * Button1Click passes the typed text through the owner's number format to precision_refusal, and
 * the owner's precision and planar_domain change together, only once that accepts. Both are stored
 * whichever half show_half left visible.
 */
#include "app/settings_dialog.h"

#include "app/main_window.h"
#include "paving/run_driver.h"
#include "paving/run_error.h"

namespace vantrelo {

TForm2 *Form2 = nullptr;

namespace {

constexpr int client_width = 384;
constexpr int client_height = 267;

} // namespace

// value is assigned before the sign and size checks, so after a refusal it may hold the refused
// number; read it only when nothing is returned.
std::optional<std::string> precision_refusal(const std::string &text, double &value) {
    try {
        value = read_bound(text, "precision");
    } catch (const domain_refused &error) {
        return std::string("Precision refused: ") + error.what();
    }
    if (value <= 0)
        return "Precision refused: " + quoted(text) + " is not positive";
    // The bound itself is allowed: 0.00001 passes, 0.000009 is refused.
    if (value < finest_precision)
        return "Precision refused: " + quoted(text) +
               " is finer than 1e-05, below which a run could take gigabytes";
    return std::nullopt;
}

TForm2::TForm2(TForm1 *owner) : QDialog(owner), owner_(owner) {
    setWindowTitle("Settings");
    setFont(form_font());
    setFixedSize(client_width, client_height);
    move(527, 47);
    RadioGroup1 = new TRadioGroup(this, "RadioGroup1", {104, 56, 145, 65}, "Dimension choice",
                                  {"function R^2 --> R^2", "function R --> R^2"});
    Label1 = make_label(this, {"Label1", {72, 120, 48, 20}, "Label1", 16});
    Edit1 = make_edit(this, "Edit1", {160, 120, 121, 28}, 16);
    Edit1->setText("Edit1");
    Button1 = make_button(this, "Button1", {136, 184, 75, 25}, "OK");
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, RadioGroup1);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    // The connection below only follows later changes, so a dialog built during a run needs its
    // state set here.
    Button1->setEnabled(!owner->running());
    connect(owner, &TForm1::running_changed, Button1,
            [button = Button1](bool running) { button->setEnabled(!running); });
}

void TForm2::show_half(bool precision_half) {
    RadioGroup1->setVisible(!precision_half);
    if (precision_half)
        set_fitted_caption(Label1, "Precision");
    Label1->setVisible(precision_half);
    Edit1->setVisible(precision_half);
}

void TForm2::Button1Click() {
    // This method is public, so a direct call can arrive while the button is disabled.
    if (owner_->running())
        return;
    double value = 0;
    const std::optional<std::string> refusal =
        precision_refusal(owner_->numbers().classic(Edit1->text().toStdString()), value);
    if (refusal) {
        owner_->report(*refusal);
        return;
    }
    owner_->precision = value;
    // Item 0 is "function R^2 --> R^2"; any other index stores false, which also makes zoom_to and
    // go_back return early.
    owner_->planar_domain = RadioGroup1->item_index() == 0;
    close();
}

} // namespace vantrelo
