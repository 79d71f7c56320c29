// The box inspector: a click on a drawn box tells why it has its colour, and the mouse probe
// names the degree under the pointer.
#include "app/main_window.h"

#include "paving/box_explanation.h"

namespace vantrelo {

namespace {

// Outline colours that no paving colour takes: the box and its image, then the clusters whose
// proof held and those where it failed.
const QColor selected_color(0, 0, 255);
const QColor proven_color(0, 200, 255);
const QColor failed_color(255, 128, 0);

// The degree is the index into the table, 0 to 4, so 2 gives "2 (fuchsia)". The outside_domain
// value is answered before the lookup.
const char *degree_word(int degree) {
    static const char *const words[] = {"undecided", "1 (red)", "2 (fuchsia)", "3 (black)",
                                        "4 (green)"};
    if (degree == outside_domain)
        return "outside the domain of f (light grey)";
    return words[degree];
}

// Records the one rectangle draw_box asks for, so that an outline covers the very pixels the
// box's fill covers.
class rectangle_recorder : public canvas {
  public:
    // Takes over the other canvas's client size, so that coordinates scaled to this canvas match
    // those on the real one.
    explicit rectangle_recorder(const canvas &like)
        : width_(like.client_width()), height_(like.client_height()) {}
    int client_width() const override { return width_; }
    int client_height() const override { return height_; }
    void set_brush_style(tbrush_style) override {}
    void set_brush_color(tcolor) override {}
    void set_pen_color(tcolor) override {}
    void rectangle(int x1, int y1, int x2, int y2) override {
        // The corners may come in either order, and the right and bottom edges are exclusive,
        // while a QRect built from two points includes both. Hence the -1: rectangle(10, 40, 30,
        // 20) gives the corners (10, 20) and (29, 39), an area of 20 by 20 pixels.
        area = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                     QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
    }
    QRect area;

  private:
    int width_, height_;
};

// Runs draw_box on a copy of the frame whose canvas is the recorder, so nothing is painted and the
// caller's frame keeps its own canvas. The colours passed are ignored by the recorder. The frame
// must already be bound to a paint box.
QRect pixels_of(const repere &frame, const box &b) {
    rectangle_recorder recorder(*frame.paint_box);
    repere on_recorder = frame;
    on_recorder.paint_box = &recorder;
    draw_box(on_recorder, b, clBlue, clBlue, bsClear);
    return recorder.area;
}

} // namespace

std::string TForm1::interval_text(const interval &v) const {
    return "[" + number_text(v.lower()) + ", " + number_text(v.upper()) + "]";
}

std::string TForm1::inspection_text(const box_explanation &e) const {
    std::string text = "Box " + interval_text(e.a[1]) + " x " + interval_text(e.a[2]) +
                       ": degree " + degree_word(e.degree) + "; image " +
                       interval_text(e.image[1]) + " x " + interval_text(e.image[2]) + "; " +
                       std::to_string(e.clusters.size()) + " clusters, " +
                       std::to_string(e.proven_clusters()) + " proven";
    if (e.outcome != test_outcome::proven)
        text += std::string("; ") + test_outcome_text(e.outcome);
    // Names the step at which the first unproven cluster failed and stops there; show_inspection
    // outlines the others too.
    for (const explained_cluster &c : e.clusters) {
        if (c.step != proof_step::proven) {
            text += std::string(": ") + proof_step_text(c.step);
            break;
        }
    }
    return text;
}

// Reads mouse_x and mouse_y, so probe stores them first. During a run, or where no box is found,
// the label is emptied rather than left with an old degree.
void TForm1::show_degree_under_pointer() {
    const std::optional<box_finder> &finder = run_.finder();
    const std::optional<std::size_t> found =
        finder && !running() ? finder->find(mouse_x, mouse_y) : std::nullopt;
    degree_label->setText(
        found ? qtext(std::string("degree ") + degree_word(run_.drawn_boxes()[*found].degree))
              : QString());
}

void TForm1::inspect(int X, int Y) {
    const std::optional<box_finder> &finder = run_.finder();
    if (running() || !finder || !inspection_)
        return;
    reporting_faults(errors_, [&] {
        const auto [x, y] = world_point(X, Y);
        const std::optional<std::size_t> found = finder->find(x, y);
        if (!found) {
            // A click that hits no box also removes the outlines of the box inspected before.
            PaintBox1->set_outlines({});
            PaintBox2->set_outlines({});
            status_line->setText(
                qtext("No drawn box at x = " + number_text(x) + ", y = " + number_text(y)));
            return;
        }
        const figure_box &drawn = run_.drawn_boxes()[*found];
        // The box is tested again with the formulas, domain and epsilon kept by remember_run, not
        // with the fields, which may have been edited since the run. If this throws, the earlier
        // outlines and status text stay.
        const box_explanation e = explain_box(inspection_->formulas, inspection_->domain,
                                              box_of(drawn.area), inspection_->epsilon);
        show_inspection(e);
    });
}

// The clusters are outlined under the box, so that the box's own outline stays whole.
void TForm1::show_inspection(const box_explanation &e) {
    std::vector<picture_outline> domain;
    for (const explained_cluster &c : e.clusters) {
        const bool proven = c.step == proof_step::proven;
        domain.push_back({pixels_of(domain_frame, c.bounds), proven ? proven_color : failed_color,
                          QString::fromUtf8(proof_step_text(c.step))});
    }
    domain.push_back({pixels_of(domain_frame, e.a), selected_color, QString()});
    PaintBox1->set_outlines(std::move(domain));
    std::vector<picture_outline> image;
    // An empty image has no rectangle to outline. The list is still handed over empty, which
    // removes the previous outline from the image plane.
    if (!e.image.empty)
        image.push_back({pixels_of(image_frame, e.image), selected_color, QString()});
    PaintBox2->set_outlines(std::move(image));
    status_line->setText(qtext(inspection_text(e)));
}

} // namespace vantrelo
