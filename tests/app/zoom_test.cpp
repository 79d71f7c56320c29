/*
 * Drives the main window by mouse and keyboard to check that a drag over PaintBox1 becomes new
 * bounds in Edit3 to Edit6 and a run over them, and that Back undoes such zooms one at a time. A
 * zoom test paves the start-up domain, drags, compares the field texts, then waits for the run and
 * compares the domain it paved with those texts. The fields are compared as soon as the button is
 * released, while the run is still going, so the order of these checks matters.
 */
#include "window_fixture.h"

#include <QRubberBand>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <numeric>

namespace vantrelo {

namespace {

using bound_texts = std::array<const char *, 4>;

// The start-up domain's bounds, and those of the rectangle from (100, 50) to (400, 300) over it:
// column 100 is x = -0.59677..., half a pixel either side [-0.59879, -0.59476], where -0.597 is
// the nearest of the shortest decimals; column 400 is 0.61290..., row 50 y = 0.07222..., row 300
// y = -0.06667....
constexpr bound_texts start_up_bounds{"-1", "1", "-0.1", "0.1"};
constexpr bound_texts zoomed_bounds{"-0.597", "0.613", "-0.0667", "0.072"};

class Zoom : public window_test {
  protected:
    explicit Zoom(char decimal_separator = '.') : window_test(decimal_separator) {}

    void SetUp() override {
        window_test::SetUp();
        // Keys reach the window's shortcuts only in the active window.
        form.activateWindow();
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on with keys
        // that would not arrive.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Returns only after the run has ended, because a drag during a run does nothing.
    void run_start_up_domain() {
        set_edits({"x", "y", "-1", "1", "-0.1", "0.1"});
        run_to_end();
    }

    void press(QPoint p) { QTest::mousePress(form.PaintBox1, Qt::LeftButton, {}, p); }
    // Sent: a simulated move carries no held button.
    void drag_to(QPoint p) {
        QMouseEvent move(QEvent::MouseMove, p, form.PaintBox1->mapToGlobal(p), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.PaintBox1, &move);
    }
    void release(QPoint p) { QTest::mouseRelease(form.PaintBox1, Qt::LeftButton, {}, p); }
    // Goes through the midpoint, (250, 175) for the usual drag from (100, 50) to (400, 300), so
    // that the paint box sees a move on the way as well as one at the end.
    void drag(QPoint from, QPoint to) {
        press(from);
        drag_to((from + to) / 2);
        drag_to(to);
        release(to);
    }

    void expect_bounds(const bound_texts &texts) {
        const QLineEdit *edits[] = {form.Edit3, form.Edit4, form.Edit5, form.Edit6};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(edits[k]->text(), texts[k]) << "field " << k + 3;
    }

    // The run that a zoom or Back started, to its end: it paved the fields' domain.
    void expect_run_of(const bound_texts &texts) {
        // The run must still be going here, so call this right after the gesture or key, before
        // anything else processes events.
        EXPECT_TRUE(form.running());
        wait_for_run_end();
        EXPECT_TRUE(form.status_line->text().startsWith("Done: "));
        const double *domain[] = {&form.x_min, &form.x_max, &form.y_min, &form.y_max};
        // Exact equality is meant: the run has to use the value of the text shown, not the
        // unrounded position of the pixel. The window's own number format reads the text, so
        // decimal commas work too.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(*domain[k], form.numbers().value(texts[k])) << "bound " << k;
        // The messages gather over the whole test, so a fault from an earlier step fails here as
        // well.
        EXPECT_TRUE(errors.messages.empty());
    }

    // Replaces the example's upper bound of y by 1 and returns once at least one box is drawn, so
    // the caller meets a run well under way. The caller has to stop it. A failed assertion leaves
    // only this helper, not the test.
    void start_long_run() {
        form.Mfunction1->trigger();
        form.Edit6->setText("1");
        press_sivia();
        ASSERT_TRUE(form.running());
        while (drawn(form.run().progress()) == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    static long drawn(const pave_progress &progress) {
        return std::accumulate(progress.drawn.begin(), progress.drawn.end(), 0L);
    }
};

struct world_point {
    double x;
    double y;
};

// Where the mouse probe puts a pixel of PaintBox1 in the domain last run.
world_point probe_reading(const TForm1 &form, QPoint p) {
    // Columns run from 0 to 496 and rows from 0 to 360; rows count downwards, hence the 1 - y.
    // Over the start-up domain (100, 50) gives x = -1 + 100 / 496 * 2 = -0.59677 and y = -0.1 +
    // 310 / 360 * 0.2 = 0.07222.
    return {form.x_min + p.x() / 496.0 * (form.x_max - form.x_min),
            form.y_min + (1 - p.y() / 360.0) * (form.y_max - form.y_min)};
}

// Each bound of the zoom lies within half a pixel of what the probe reads at its corner.
void expect_within_half_a_pixel(const TForm1 &form, const world_point (&corners)[2],
                                const world_point &half_pixel) {
    // corners[0] is the top left, which gives the lower x and the upper y; corners[1], the bottom
    // right, gives the other two.
    EXPECT_LE(std::fabs(form.x_min - corners[0].x), half_pixel.x);
    EXPECT_LE(std::fabs(form.x_max - corners[1].x), half_pixel.x);
    EXPECT_LE(std::fabs(form.y_min - corners[1].y), half_pixel.y);
    EXPECT_LE(std::fabs(form.y_max - corners[0].y), half_pixel.y);
}

TEST_F(Zoom, ADragZoomsAndBackReturnsToEachDomainLeft) {
    run_start_up_domain();
    EXPECT_FALSE(form.back_button->isEnabled()) << "no zoom yet";
    const QPoint top_left(100, 50), bottom_right(400, 300);
    // Read before the drag, since the zoom's run replaces the domain that the probe reads from.
    const world_point corners[] = {probe_reading(form, top_left),
                                   probe_reading(form, bottom_right)};
    drag(top_left, bottom_right);
    expect_bounds(zoomed_bounds);
    EXPECT_FALSE(form.back_button->isEnabled()) << "not while a run is under way";
    expect_run_of(zoomed_bounds);
    // Half a pixel of the domain before the zoom: it was 2 wide over 496 columns and 0.2 high over
    // 360 rows.
    expect_within_half_a_pixel(form, corners, {1.0 / 496, 0.1 / 360});
    EXPECT_TRUE(form.back_button->isEnabled());

    // Over [-0.597, 0.613] x [-0.0667, 0.072]: column 248 is x = 0.008, row 100 y = 0.03347...,
    // where 0.0335 is the nearest decimal of four digits.
    constexpr bound_texts second{"0.008", "0.613", "-0.0667", "0.0335"};
    // Ends in the bottom right corner of the picture, so the upper x and the lower y stay as they
    // were.
    drag({248, 100}, {496, 360});
    expect_bounds(second);
    expect_run_of(second);

    QTest::mouseClick(form.back_button, Qt::LeftButton);
    expect_bounds(zoomed_bounds);
    expect_run_of(zoomed_bounds);
    EXPECT_TRUE(form.back_button->isEnabled()) << "one zoom left to undo";

    // Sent to a text field, to show that Alt+Left acts as Back there too.
    QTest::keyClick(form.Edit1, Qt::Key_Left, Qt::AltModifier);
    expect_bounds(start_up_bounds);
    expect_run_of(start_up_bounds);
    EXPECT_FALSE(form.back_button->isEnabled()) << "back at the start";
    // With no zoom left to undo, the shortcut must neither start a run nor touch the fields.
    QTest::keyClick(form.Edit1, Qt::Key_Left, Qt::AltModifier);
    EXPECT_FALSE(form.running());
    expect_bounds(start_up_bounds);
}

// SIVIA on typed bounds is not a zoom: Back still returns to the domain the last zoom left.
TEST_F(Zoom, SiviaLeavesTheHistoryAsItIs) {
    run_start_up_domain();
    drag({100, 50}, {400, 300});
    wait_for_run_end();
    set_edits({"x", "y", "-2", "2", "-1", "1"});
    run_to_end();
    QTest::mouseClick(form.back_button, Qt::LeftButton);
    // Back gives the bounds from before the drag, [-1, 1], and not the typed [-2, 2] that ran
    // last.
    expect_bounds(start_up_bounds);
    expect_run_of(start_up_bounds);
    EXPECT_FALSE(form.back_button->isEnabled());
}

struct drag_row {
    const char *name;
    QPoint from;
    QPoint to;
    const bound_texts *bounds; // null when the drag is no zoom
};

TEST_F(Zoom, DragsInEveryDirectionGiveTheSameRectangle) {
    // The end point (700, 500) is held to the corner (496, 360), which leaves the upper x at 1 and
    // the lower y at -0.1.
    constexpr bound_texts past_the_edges{"-0.597", "1", "-0.1", "0.072"};
    const drag_row rows[] = {
        {"down and right", {100, 50}, {400, 300}, &zoomed_bounds},
        {"up and left", {400, 300}, {100, 50}, &zoomed_bounds},
        {"up and right", {100, 300}, {400, 50}, &zoomed_bounds},
        {"down and left", {400, 50}, {100, 300}, &zoomed_bounds},
        {"out past the edges", {100, 50}, {700, 500}, &past_the_edges},
        {"along one row", {100, 50}, {400, 50}, nullptr},
        {"along one column", {100, 50}, {100, 300}, nullptr},
        {"three pixels", {100, 50}, {103, 47}, nullptr},
    };
    for (const drag_row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each row from the same domain, as the row before may have zoomed.
        run_start_up_domain();
        drag(row.from, row.to);
        if (row.bounds == nullptr) {
            EXPECT_FALSE(form.running());
            expect_bounds(start_up_bounds);
            EXPECT_EQ(form.x_min, -1);
            continue;
        }
        expect_bounds(*row.bounds);
        expect_run_of(*row.bounds);
    }
}

TEST_F(Zoom, APlainClickIsLeftToTheClickSignal) {
    run_start_up_domain();
    QSignalSpy clicks(form.PaintBox1, &TPaintBox::domain_clicked);
    QSignalSpy drags(form.PaintBox1, &TPaintBox::area_dragged);
    QTest::mouseClick(form.PaintBox1, Qt::LeftButton, {}, {120, 80});
    // A wobble of less than four pixels is a click where the button went down.
    press({200, 100});
    drag_to({203, 97});
    // Every move and the release stay within three pixels of the press in both directions.
    release({202, 103});
    // A drag brought back to its start is given up.
    press({300, 100});
    drag_to({350, 200});
    drag_to({301, 101});
    release({301, 101});
    // Fatal, because the lines below index both entries. Three gestures with the second and this
    // one differing: the drag given up adds neither a click nor a drag.
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0], QList<QVariant>({120, 80}));
    // The click reports the press at (200, 100), not the release at (202, 103).
    EXPECT_EQ(clicks[1], QList<QVariant>({200, 100}));
    EXPECT_TRUE(drags.empty());
    EXPECT_FALSE(form.running());
    expect_bounds(start_up_bounds);
    EXPECT_FALSE(form.back_button->isEnabled());
}

// The band is a widget over the picture: the paint box's own pixels stay the paving's.
TEST_F(Zoom, TheRubberBandFollowsTheDragOverThePicture) {
    run_start_up_domain();
    const auto own_pixels = [this] {
        QImage image(form.PaintBox1->size(), QImage::Format_RGB32);
        // Leaving out the DrawChildren flag keeps the band, a child widget, out of the image.
        form.PaintBox1->render(&image, {}, {}, QWidget::DrawWindowBackground);
        return image;
    };
    const QImage before = own_pixels();
    const auto *band = form.PaintBox1->findChild<QRubberBand *>();
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->isVisible());
    press({400, 300});
    drag_to({402, 301});
    EXPECT_FALSE(band->isVisible()) << "not yet a drag";
    drag_to({100, 50});
    EXPECT_TRUE(band->isVisible());
    // A drag up and to the left still gives a rectangle with its top left first; a QRect made from
    // two points includes both.
    EXPECT_EQ(band->geometry(), QRect(QPoint(100, 50), QPoint(400, 300)));
    drag_to({-20, 600});
    // (-20, 600) is held to (0, 360), while the press at (400, 300) stays the opposite corner.
    EXPECT_EQ(band->geometry(), QRect(QPoint(0, 300), QPoint(400, 360))) << "within the picture";
    EXPECT_EQ(own_pixels(), before);
    release({100, 50});
    EXPECT_FALSE(band->isVisible());
    wait_for_run_end();
}

TEST_F(Zoom, ADragDuringARunDoesNothing) {
    run_start_up_domain();
    // Leaves one zoom in the history, so that Back is disabled below because of the run and not
    // for want of a zoom.
    drag({100, 50}, {400, 300});
    wait_for_run_end();
    start_long_run();
    const auto *band = form.PaintBox1->findChild<QRubberBand *>();
    press({100, 50});
    drag_to({400, 300});
    EXPECT_FALSE(band->isVisible());
    release({400, 300});
    expect_bounds({"-4", "4", "0", "1"});
    EXPECT_EQ(form.x_min, -4);
    EXPECT_EQ(form.y_max, 1);
    EXPECT_FALSE(form.back_button->isEnabled());
    QTest::keyClick(form.Edit1, Qt::Key_Left, Qt::AltModifier);
    // Back would have brought the upper y to 0.1, the bound before the zoom.
    EXPECT_EQ(form.y_max, 1) << "no Back either";
    form.run().stop();
    wait_for_run_end();
    EXPECT_TRUE(form.back_button->isEnabled()) << "the zoom before the run is still there";
}

TEST_F(Zoom, EnterInAnyFieldRunsAsSiviaDoes) {
    QLineEdit *const edits[] = {form.Edit1, form.Edit2, form.Edit3,
                                form.Edit4, form.Edit5, form.Edit6};
    set_edits({"x", "y", "-1", "1", "-0.1", "0.1"});
    double lower = -1;
    for (QLineEdit *edit : edits) {
        SCOPED_TRACE(edit->objectName().toStdString());
        // A new lower bound for each field, from -0.875 to -0.25, shows that this key press
        // started the run. Multiples of 0.125 are exact in binary, so the text reads back as the
        // same number.
        lower += 0.125;
        form.Edit3->setText(QString::number(lower));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(form.running());
        wait_for_run_end();
        EXPECT_EQ(form.x_min, lower);
        EXPECT_TRUE(form.status_line->text().startsWith("Done: "));
    }
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(Zoom, EscapeStopsALongRun) {
    start_long_run();
    QTest::keyClick(form.Edit3, Qt::Key_Escape);
    wait_for_run_end();
    EXPECT_TRUE(form.status_line->text().startsWith("Stopped: "));
    // Boxes still waiting prove that the run was cut short rather than finished.
    EXPECT_GT(form.run().progress().waiting, 0);
    EXPECT_TRUE(errors.messages.empty());
}

class CommaLocaleZoom : public Zoom {
  protected:
    CommaLocaleZoom() : Zoom(',') {}
};

// The bounds are shown as the window shows numbers, and read back as shown.
TEST_F(CommaLocaleZoom, BoundsAreShownWithTheLocalesSeparator) {
    set_edits({"x", "y", "-1", "1", "-0,1", "0,1"});
    run_to_end();
    constexpr bound_texts comma_bounds{"-0,597", "0,613", "-0,0667", "0,072"};
    drag({100, 50}, {400, 300});
    expect_bounds(comma_bounds);
    expect_run_of(comma_bounds);
    // Compared with literals as well, since expect_run_of reads its expected values through the
    // window's own number format and would share a misreading.
    EXPECT_EQ(form.x_min, -0.597);
    EXPECT_EQ(form.y_max, 0.072);
}

struct tip_row {
    QWidget *widget;
    const char *says;
};

TEST_F(Zoom, ControlsExplainThemselvesInToolTips) {
    const tip_row rows[] = {
        {form.Edit1, "F1, the first component of f"},
        {form.Edit2, "F2, the second component of f"},
        {form.Edit3, "Lower bound of [x]: a number such as -1.5"},
        {form.Edit4, "Upper bound of [x]"},
        {form.Edit5, "Lower bound of [y]"},
        {form.Edit6, "Upper bound of [y]"},
        {form.Label3, "Each point of such a box's image has exactly 1 preimage in the domain"},
        {form.Label11, "exactly 2 preimages"},
        {form.Label13, "exactly 3 preimages"},
        {form.Label12, "exactly 4 preimages"},
        {form.Label10, "Undecided"},
        {form.outside_label, "Outside the domain of f"},
        {form.Button2, "Enter"},
        {form.Button1, "image plane"},
        {form.stop_button, "Escape"},
        {form.back_button, "Alt+Left"},
    };
    for (const tip_row &row : rows) {
        SCOPED_TRACE(row.widget->objectName().toStdString());
        // Looks for a fragment only, so a tip may say more than the row does.
        EXPECT_TRUE(row.widget->toolTip().contains(row.says))
            << row.widget->toolTip().toStdString();
    }
}

} // namespace

} // namespace vantrelo
