/*
 * Gives a test a shown main window that writes into a folder of its own, and helpers that type
 * into its fields, move the mouse over PaintBox1 and read back pixels. SetUp makes the folder and
 * points Form1 at the window; TearDown ends a run still going before it clears the globals and
 * deletes the folder. Waiting for a run keeps the event loop turning, so the window goes on
 * working meanwhile.
 */
#include "window_fixture.h"

#include <QMouseEvent>
#include <QTest>
#include <unistd.h>

namespace vantrelo {

void PrintTo(const tcolor &color, std::ostream *out) {
    *out << "(" << int(color.red) << ", " << int(color.green) << ", " << int(color.blue) << ")";
}

window_test::window_test(char decimal_separator) : form(errors, number_format(decimal_separator)) {}

void window_test::SetUp() {
    const auto *test = testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs that run at the same time apart, the test name the tests
    // inside one program.
    work_folder_ = std::filesystem::temp_directory_path() /
                   ("vantrelo_app_" + std::to_string(::getpid()) + "_" + test->name());
    std::filesystem::create_directories(work_folder_);
    form.latex_folder = work_folder_;
    Form1 = &form;
    form.show();
}

void window_test::TearDown() {
    // Stop first, so that the wait is short even after a long run; the folder may go only once no
    // run can write into it.
    form.run().stop();
    wait_for_run_end();
    Form1 = nullptr;
    Form2 = nullptr;
    std::filesystem::remove_all(work_folder_);
}

void window_test::set_edits(const std::array<const char *, 6> &texts) {
    QLineEdit *const edits[] = {form.Edit1, form.Edit2, form.Edit3,
                                form.Edit4, form.Edit5, form.Edit6};
    for (std::size_t k = 0; k < texts.size(); ++k)
        edits[k]->setText(texts[k]);
}

void window_test::press_sivia() { QTest::mouseClick(form.Button2, Qt::LeftButton); }

void window_test::wait_for_run_end() {
    // Sleeps until events arrive instead of spinning, and looks at running() again after each
    // batch.
    while (form.running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Sent rather than simulated: a simulated move to the position of the last one is dropped.
void window_test::move_mouse(int x, int y) {
    const QPointF position(x, y);
    QMouseEvent move(QEvent::MouseMove, position, form.PaintBox1->mapToGlobal(position),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form.PaintBox1, &move);
}

QImage picture(QWidget *widget) {
    // One fixed format makes pictures comparable pixel by pixel, whatever format the grab had.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

tcolor color_at(const QImage &image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
            static_cast<std::uint8_t>(qBlue(p))};
}

long count_color(const QImage &image, tcolor color) {
    long count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += color_at(image, x, y) == color ? 1 : 0;
    }
    return count;
}

} // namespace vantrelo
