// The window's keys besides those of its buttons and menus, and its tool tips.
#include "app/main_window.h"

#include <QKeySequence>
#include <string>

namespace vantrelo {

namespace {

// Degree 1 takes the singular, so the tips read "exactly 1 preimage in the domain" but "exactly 2
// preimages in the domain".
QString degree_tip(int degree) {
    const std::string preimages = degree == 1 ? " preimage" : " preimages";
    return qtext("Each point of such a box's image has exactly " + std::to_string(degree) +
                 preimages + " in the domain");
}

} // namespace

// Enter in a field runs as SIVIA does; Escape stops as Stop does, and does nothing between runs.
void TForm1::connect_keys() {
    // A run disables Button2 but not these fields, so Enter still reaches Button2Click during one;
    // the running() check there is what makes it do nothing.
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        connect(edit, &QLineEdit::returnPressed, this, &TForm1::Button2Click);
    stop_action = new QAction("Stop", this);
    stop_action->setObjectName("stop_action");
    stop_action->setShortcut(QKeySequence(Qt::Key_Escape));
    // A shortcut works only once its action belongs to a widget. Adding the action to the window
    // lets Escape work without a menu entry.
    addAction(stop_action);
    connect(stop_action, &QAction::triggered, this, [this] {
        if (running())
            run_.stop();
    });
}

// Dereferences the controls, so they must be built before this is called. The sample bound goes
// through number_text, so it appears in the number format with which texts() reads the bounds
// back.
void TForm1::set_tool_tips() {
    const std::string number =
        ": a number such as " + number_text(-1.5) + " or 2E-3. Enter runs, as SIVIA does.";
    const std::string formula =
        " of f: a formula in x and y, such as x^2-y or sin(x)*y. Enter runs, as SIVIA does.";
    Edit1->setToolTip(qtext("F1, the first component" + formula));
    Edit2->setToolTip(qtext("F2, the second component" + formula));
    Edit3->setToolTip(qtext("Lower bound of [x]" + number));
    Edit4->setToolTip(qtext("Upper bound of [x]" + number));
    Edit5->setToolTip(qtext("Lower bound of [y]" + number));
    Edit6->setToolTip(qtext("Upper bound of [y]" + number));
    // The label numbers do not follow the degrees: Label13 stands for 3 and Label12 for 4, so keep
    // these pairs when the legend changes.
    Label3->setToolTip(degree_tip(1));
    Label11->setToolTip(degree_tip(2));
    Label13->setToolTip(degree_tip(3));
    Label12->setToolTip(degree_tip(4));
    Label10->setToolTip("Undecided: boxes as narrow as the precision (menu Precision) whose number "
                        "of preimages could not be proven");
    outside_label->setToolTip("Outside the domain of f: f is defined nowhere in such a box "
                              "(rigorous rounding only)");
    Button2->setToolTip("Pave the domain [x] x [y] and colour each box by the number of "
                        "preimages of its image (Enter in a field)");
    Button1->setToolTip("Wipe the mouse's marks from the image plane");
    stop_button->setToolTip("Stop the run under way; what it drew stays (Escape)");
    back_button->setToolTip("Back to the domain before the last zoom, run again (Alt+Left). "
                            "Drag a rectangle over the domain's picture to zoom in.");
}

} // namespace vantrelo
