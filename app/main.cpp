// Vantrelo: the main window and one hidden settings dialog, until the main window closes.
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/settings_dialog.h"

#include <QApplication>

#include <iostream>

using namespace vantrelo;

int main(int argc, char *argv[]) {
    // Answered before Qt starts, which would need a display.
    if (const std::optional<std::string> answer = early_answer({argv + 1, argv + argc})) {
        std::cout << *answer;
        return std::cout.flush() ? 0 : 1;
    }
    QApplication application(argc, argv);
    // The layout asks for "MS Sans Serif"; without this its place goes to DejaVu Sans.
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    message_box_reporter errors;
    TForm1 form(errors, number_format::user_locale());
    Form1 = &form;
    Form2 = new TForm2(&form);
    form.show();
    reporting_faults(errors, [&application] { application.exec(); });
    return 0;
}
