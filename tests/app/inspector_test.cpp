#include "window_fixture.h"

#include "paving/box_explanation.h"
#include "paving/repere.h"

#include <QTest>

namespace vantrelo {

namespace {

using Inspector = window_test;

// The pixels the paving filled for a drawn box: the box drawn alone on a blank picture.
QRect pixels_of_box(const TForm1 &form, const figure_box &b) {
    raster_canvas blank(form.PaintBox1->client_width(), form.PaintBox1->client_height());
    const repere frame = frame_over(blank, form.x_min, form.x_max, form.y_min, form.y_max);
    draw_box(frame, box_of(b.area), clBlack, clBlack, bsSolid);
    QRect covered;
    for (int y = 0; y < blank.client_height(); ++y) {
        for (int x = 0; x < blank.client_width(); ++x) {
            if (blank.pixel(x, y) == clBlack)
                covered |= QRect(x, y, 1, 1);
        }
    }
    return covered;
}

// The largest drawn box of a degree, which a click can find without doubt.
const figure_box &largest_of_degree(TForm1 &form, int degree) {
    const figure_box *largest = nullptr;
    for (const figure_box &b : form.run().drawn_boxes()) {
        const double area = (b.area.x_hi - b.area.x_lo) * (b.area.y_hi - b.area.y_lo);
        if (b.degree == degree &&
            (largest == nullptr || area > (largest->area.x_hi - largest->area.x_lo) *
                                              (largest->area.y_hi - largest->area.y_lo)))
            largest = &b;
    }
    EXPECT_NE(largest, nullptr) << "no box of degree " << degree;
    return *largest;
}

const QColor box_outline(0, 0, 255);
const QColor proven_outline(0, 200, 255);

tcolor tcolor_of(const QColor &c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// Clicks the middle of a drawn box and returns the pixels it was drawn over.
QRect click_box(TForm1 &form, const figure_box &b) {
    const QRect pixels = pixels_of_box(form, b);
    QTest::mouseClick(form.PaintBox1, Qt::LeftButton, {}, pixels.center());
    return pixels;
}

} // namespace

// A red box of the M function: one cluster, proven; the box and its image outlined in blue.
TEST_F(Inspector, OutlinesARedBoxItsImageAndItsProvenCluster) {
    form.Mfunction1->trigger();
    run_to_end();
    const figure_box &red = largest_of_degree(form, 1);
    const QRect pixels = click_box(form, red);
    const QImage domain = picture(form.PaintBox1);
    for (const QPoint corner : {pixels.topLeft(), pixels.bottomRight()})
        EXPECT_EQ(color_at(domain, corner.x(), corner.y()), tcolor_of(box_outline));
    ASSERT_EQ(form.PaintBox1->outlines().size(), 2u);
    EXPECT_EQ(form.PaintBox1->outlines()[0].color, proven_outline);
    EXPECT_EQ(form.PaintBox1->outlines()[0].label, "proven");
    ASSERT_EQ(form.PaintBox2->outlines().size(), 1u);
    const QRect image = form.PaintBox2->outlines()[0].area;
    EXPECT_EQ(color_at(picture(form.PaintBox2), image.left(), image.top()), tcolor_of(box_outline));
    const std::string status = form.status_line->text().toStdString();
    EXPECT_NE(status.find("degree 1 (red)"), std::string::npos) << status;
    EXPECT_NE(status.find("1 clusters, 1 proven"), std::string::npos) << status;
    // The paving's own pixels are untouched: the outlines lie over the picture.
    form.PaintBox1->set_outlines({});
    EXPECT_EQ(color_at(picture(form.PaintBox1), pixels.left(), pixels.top()), clRed);
}

// A fuchsia box of the Ribbon function: two regions of the domain map onto its image, both proven.
TEST_F(Inspector, AFuchsiaBoxOfTheRibbonHasTwoProvenClusters) {
    form.Ribbonfunction1->trigger();
    run_to_end();
    click_box(form, largest_of_degree(form, 2));
    const std::vector<picture_outline> &outlines = form.PaintBox1->outlines();
    ASSERT_EQ(outlines.size(), 3u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(outlines[k].color, proven_outline);
        const QRect &area = outlines[k].area;
        // The outline's lower corner lies on the picture (its word is written above it), unless
        // the box's own outline covers it.
        if (!outlines[2].area.contains(area.bottomRight())) {
            EXPECT_EQ(color_at(picture(form.PaintBox1), area.right(), area.bottom()),
                      tcolor_of(proven_outline));
        }
    }
    EXPECT_FALSE(outlines[0].area.intersects(outlines[1].area));
    const std::string status = form.status_line->text().toStdString();
    EXPECT_NE(status.find("degree 2 (fuchsia)"), std::string::npos) << status;
    EXPECT_NE(status.find("2 clusters, 2 proven"), std::string::npos) << status;
}

// A yellow box says what failed: the outcome of its test and, for a cluster, its step.
TEST_F(Inspector, AYellowBoxShowsTheFailingStep) {
    form.Mfunction1->trigger();
    run_to_end();
    const figure_box &yellow = largest_of_degree(form, 0);
    click_box(form, yellow);
    const box X = box_of({form.x_min, form.x_max, form.y_min, form.y_max});
    const box_explanation e =
        explain_box(differentiated_map(expression(form.Edit1->text().toStdString()),
                                       expression(form.Edit2->text().toStdString())),
                    X, box_of(yellow.area), 0.001);
    ASSERT_NE(e.outcome, test_outcome::proven);
    const std::string status = form.status_line->text().toStdString();
    EXPECT_NE(status.find("degree undecided"), std::string::npos) << status;
    EXPECT_NE(status.find(test_outcome_text(e.outcome)), std::string::npos) << status;
    for (const picture_outline &o : form.PaintBox1->outlines()) {
        if (o.color != box_outline && o.label != "proven") {
            EXPECT_NE(status.find(o.label.toStdString()), std::string::npos) << status;
        }
    }
}

TEST_F(Inspector, TheProbeNamesTheDegreeUnderThePointer) {
    move_mouse(100, 100);
    EXPECT_EQ(form.degree_label->text(), "") << "no run yet";
    form.Ribbonfunction1->trigger();
    run_to_end();
    const QRect fuchsia = pixels_of_box(form, largest_of_degree(form, 2));
    move_mouse(fuchsia.center().x(), fuchsia.center().y());
    EXPECT_EQ(form.degree_label->text(), "degree 2 (fuchsia)");
    const QRect red = pixels_of_box(form, largest_of_degree(form, 1));
    move_mouse(red.center().x(), red.center().y());
    EXPECT_EQ(form.degree_label->text(), "degree 1 (red)");
}

} // namespace vantrelo
