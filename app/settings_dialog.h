// The settings dialog: the precision (stored and shown, read by no computation) and the dimension
// choice (only "function R^2 --> R^2" lets "SIVIA" run). Not modal; "OK" stores and hides it.
#pragma once

#include "app/controls.h"

#include <QDialog>

namespace vantrelo {

class TForm1;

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
