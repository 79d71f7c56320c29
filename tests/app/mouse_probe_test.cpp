/*
 * Checks how the main window answers mouse moves over the domain picture. The pixel is turned into
 * domain coordinates, which Label1 and Label2 show, and after a planar run a blue mark goes onto
 * PaintBox2 where the formulas send that point. Bounds and formulas reach the probe through a run,
 * so a test that expects coordinates or a mark runs first and moves the mouse afterwards.
 */
#include "window_fixture.h"

#include "paving/raster_canvas.h"
#include "paving/repere.h"

namespace vantrelo {

namespace {

using MouseProbe = window_test;

struct probe_row {
    int x;
    int y;
    const char *label1;
    const char *label2;
};

TEST_F(MouseProbe, BeforeAnyRunTheLabelsReadZeroAndNothingIsDrawn) {
    const QImage image = picture(form.PaintBox2);
    // Over a symmetric domain such as [-1, 1], column 248 would read 0 anyway; column 3 would not,
    // so the second row shows that no bounds are in use yet.
    for (const probe_row &row :
         {probe_row{248, 180, "x = 0", "y = 0"}, probe_row{3, 350, "x = 0", "y = 0"}}) {
        move_mouse(row.x, row.y);
        EXPECT_EQ(form.Label1->text(), row.label1);
        EXPECT_EQ(form.Label2->text(), row.label2);
    }
    EXPECT_EQ(picture(form.PaintBox2), image);
}

TEST_F(MouseProbe, PixelsMapOntoTheDomainAsTyped) {
    set_edits({"x", "y", "-1", "1", "-0.1", "0.1"});
    run_to_end();
    // Column 0 is the first x bound and column 496 the second: -1 + 2 * 372 / 496 = 0.5. Rows
    // count down from the upper y bound. The last point lies outside the picture and is
    // extrapolated, not clamped: -1 - 2 * 496 / 496 = -3.
    const probe_row rows[] = {{248, 180, "x = 0", "y = 0"},
                              {0, 0, "x = -1", "y = 0.1"},
                              {496, 360, "x = 1", "y = -0.1"},
                              {372, 180, "x = 0.5", "y = 0"},
                              {-496, 720, "x = -3", "y = -0.3"}};
    for (const probe_row &row : rows) {
        SCOPED_TRACE(std::to_string(row.x) + ", " + std::to_string(row.y));
        move_mouse(row.x, row.y);
        EXPECT_EQ(form.Label1->text(), row.label1);
        EXPECT_EQ(form.Label2->text(), row.label2);
    }
    set_edits({"x", "y", "1", "-1", "-0.1", "0.1"});
    run_to_end();
    move_mouse(0, 0);
    EXPECT_EQ(form.Label1->text(), "x = 1") << "the probe keeps the typed order";
}

TEST_F(MouseProbe, StartUpExampleMarksTheImagePointInBlue) {
    run_to_end();
    move_mouse(372, 180);
    ASSERT_EQ(form.mouse_x, 0.5);
    ASSERT_EQ(form.mouse_y, 0);
    // f(0.5, 0) = (0.25, 0): the mark is [0.24, 0.26] x [-0.01, 0.01] on the image plane, over
    // the image of the paving.
    ASSERT_TRUE(form.run().image().has_value());
    // A copy, so that drawing the expected mark leaves the run's own picture alone.
    raster_canvas expected = form.run().image()->picture;
    repere plane;
    plane.x_range = interval(-6, 6);
    plane.y_range = interval(-4, 4);
    plane.paint_box = &expected;
    box mark(2, true);
    mark[1] = interval(0.24, 0.26);
    mark[2] = interval(-0.01, 0.01);
    draw_box(plane, mark, clBlue, clBlue, bsSolid);
    const QImage shown = picture(form.PaintBox2);
    // At about 28 columns per unit the mark is less than a pixel wide. If neither side drew it,
    // the loop below would still pass, hence this check.
    ASSERT_GT(count_color(shown, clBlue), 0);
    for (int y = 0; y < 265; ++y) {
        for (int x = 0; x < 337; ++x)
            ASSERT_EQ(color_at(shown, x, y), expected.pixel(x, y)) << x << ", " << y;
    }
}

TEST_F(MouseProbe, MarksPileUpUntilTheNextRun) {
    set_edits({"x", "y", "-1", "1", "-0.1", "0.1"});
    run_to_end();
    move_mouse(10, 10);
    const long one_mark = count_color(picture(form.PaintBox2), clBlue);
    // The two points land about 53 columns apart on the image plane, so their marks cannot overlap
    // and the blue count must grow.
    move_mouse(480, 350);
    EXPECT_GT(count_color(picture(form.PaintBox2), clBlue), one_mark);
    run_to_end();
    EXPECT_EQ(count_color(picture(form.PaintBox2), clBlue), 0);
}

struct fault_row {
    const char *f1;
    int x;
    const char *label1;
    const char *message;
};

// Over [1, 2] x [1, 2], a move past the left edge reaches x = 0 or x = -1.
TEST_F(MouseProbe, AFaultAtThePointIsReportedAfterTheLabelsAndDrawsNoMark) {
    const fault_row rows[] = {{"1/x", -496, "x = 0", "Arithmetic fault: division by zero"},
                              {"ln(x)", -992, "x = -1", "Arithmetic fault: invalid operation"}};
    for (const fault_row &row : rows) {
        SCOPED_TRACE(row.f1);
        set_edits({row.f1, "y", "1", "2", "1", "2"});
        run_to_end();
        // The formula is defined on all of [1, 2], so the run itself reports nothing and the
        // message checked below comes from the move.
        ASSERT_TRUE(errors.messages.empty());
        move_mouse(row.x, 0);
        EXPECT_EQ(form.Label1->text(), row.label1);
        EXPECT_EQ(form.Label2->text(), "y = 2");
        EXPECT_EQ(errors.messages, std::vector<std::string>{row.message});
        EXPECT_EQ(count_color(picture(form.PaintBox2), clBlue), 0);
        errors.messages.clear();
    }
}

TEST_F(MouseProbe, AfterSiviaWithTheLineDimensionTheLabelsFollowAndNothingIsDrawn) {
    set_edits({"x", "y", "-1", "1", "-0.1", "0.1"});
    run_to_end();
    // Only the dimension changes; the bounds stay as typed, which is why column 0 still reads -1
    // below.
    form.planar_domain = false;
    press_sivia();
    ASSERT_TRUE(form.formula_table.empty());
    move_mouse(0, 0);
    EXPECT_EQ(form.Label1->text(), "x = -1");
    EXPECT_EQ(count_color(picture(form.PaintBox2), clBlue), 0);
}

} // namespace

} // namespace vantrelo
