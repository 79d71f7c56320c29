// Zooming by a rectangle dragged over the domain's picture, and "Back" to the domain it left.
// Only zooms add to the history: SIVIA, the examples and the maps leave it as it is, so Back
// always returns to the domain before the last zoom, whatever was typed and run since.
#include "app/main_window.h"

#include "paving/zoom_bounds.h"

#include <QKeySequence>

namespace vantrelo {

void TForm1::connect_zoom() {
    back_action = new QAction("Back", this);
    back_action->setObjectName("back_action");
    back_action->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    addAction(back_action);
    connect(back_action, &QAction::triggered, this, &TForm1::go_back);
    connect(back_button, &QPushButton::clicked, this, &TForm1::go_back);
    connect(PaintBox1, &TPaintBox::area_dragged, this, &TForm1::zoom_to);
    connect(&run_, &run_controller::running_changed, this, &TForm1::enable_zoom);
    enable_zoom(false);
}

// A run draws on PaintBox1 until it ends: no rubber band and no Back meanwhile.
void TForm1::enable_zoom(bool running) {
    PaintBox1->set_dragging(!running);
    const bool can_go_back = !running && !zoom_history_.empty();
    back_button->setEnabled(can_go_back);
    back_action->setEnabled(can_go_back);
}

// The pixels are read as the mouse probe reads them, over the domain of the picture on screen,
// so the labels at the rectangle's corners show the new bounds to within their last digits.
void TForm1::zoom_to(const QRect &area) {
    if (running() || !planar_domain)
        return;
    const std::optional<zoomed_bounds> x =
        zoomed_side({x_min, x_max, PaintBox1->client_width()}, area.left(), area.right());
    const std::optional<zoomed_bounds> y =
        zoomed_side({y_max, y_min, PaintBox1->client_height()}, area.top(), area.bottom());
    if (!x || !y)
        return;
    const typed_bounds left{x_min, x_max, y_min, y_max};
    if (start_run_with({x->lower, x->upper, y->lower, y->upper}))
        zoom_history_.push_back(left);
}

void TForm1::go_back() {
    if (running() || !planar_domain || zoom_history_.empty())
        return;
    if (start_run_with(zoom_history_.back()))
        zoom_history_.pop_back();
}

// SIVIA on the bounds; a refused run leaves the history as it was, with the bounds in the fields.
// The running state's change updates Back once the history has changed.
bool TForm1::start_run_with(const typed_bounds &bounds) {
    show_bounds(bounds);
    Button2Click();
    return running();
}

void TForm1::show_bounds(const typed_bounds &bounds) {
    const auto text = [this](double value) { return QString::fromStdString(number_text(value)); };
    Edit3->setText(text(bounds.x_lower));
    Edit4->setText(text(bounds.x_upper));
    Edit5->setText(text(bounds.y_lower));
    Edit6->setText(text(bounds.y_upper));
}

} // namespace vantrelo
