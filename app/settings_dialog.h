// The settings dialog: the precision (the width below which boxes are drawn undecided) and the
// dimension choice (only "function R^2 --> R^2" lets "SIVIA" run). Not modal; "OK" stores and
// hides it, or names a precision it refuses and stays open.
#pragma once

#include "app/controls.h"

#include <QDialog>

#include <optional>
#include <string>

namespace vantrelo {

class TForm1;

// The finest precision a run of the window may use. Below it a run of the M function would draw
// more than five million boxes, which the window keeps for its pictures, on top of the paving's
// own memory.
inline constexpr double finest_precision = 1e-5;

// Why a precision text (classic locale) cannot be used, or nothing when it can; its value in
// value.
std::optional<std::string> precision_refusal(const std::string &text, double &value);

class TForm2 : public QDialog {
    Q_OBJECT

  public:
    // Owned by the main window, which disables "OK" while a run is under way.
    explicit TForm2(TForm1 *owner);

    QLineEdit *Edit1;
    QLabel *Label1;
    QPushButton *Button1;
    TRadioGroup *RadioGroup1;

    void Button1Click();
    // The precision half (label and edit) or the dimension half (radio group).
    void show_half(bool precision_half);

  private:
    TForm1 *owner_;
};

// The newest settings dialog.
extern TForm2 *Form2;

} // namespace vantrelo
