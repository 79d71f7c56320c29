/*
 * Gives Python the account of the test behind one drawn box, found by a point inside it. The
 * arrays of a finished drawing become figure boxes, the run's texts are prepared again into
 * formulas and domain, and the test of the box found is repeated on them. The result goes back as
 * nested dicts; a point or an array that does not fit raises an exception instead.
 */
#include "python/explain_binding.h"

#include "cli/colour_tally.h"
#include "paving/box_explanation.h"
#include "paving/box_finder.h"
#include "paving/headless_window.h"
#include "paving/number_text.h"
#include "paving/run_driver.h"
#include "python/paving_binding.h"

#include <pybind11/numpy.h>

namespace py = pybind11;

namespace vantrelo {

namespace {

// The fields of vantrelo-cli --explain's document, with None for an empty interval.
py::object interval_dict(const interval &v) {
    if (v.empty)
        return py::none();
    py::dict d;
    d["lower"] = v.lower();
    d["upper"] = v.upper();
    return d;
}

// Components count from 1: b[1] is the x side, b[2] the y side.
py::dict box_dict(const box &b) {
    py::dict d;
    d["x"] = interval_dict(b[1]);
    d["y"] = interval_dict(b[2]);
    return d;
}

// Each cluster is the dict of its bounds with the proof step added beside x and y; the order is
// that of the explanation.
py::list clusters_list(const box_explanation &e) {
    py::list clusters;
    for (const explained_cluster &c : e.clusters) {
        py::dict cluster = box_dict(c.bounds);
        cluster["step"] = proof_step_text(c.step);
        clusters.append(cluster);
    }
    return clusters;
}

// Two sources meet here: degree and its colour are those of the drawn box, while the fields taken
// from e come from the test run anew. test_degree is thus reported beside degree and does not
// replace it.
py::dict explanation_dict(double x, double y, int degree, const box_explanation &e) {
    py::dict d;
    d["point"] = py::dict(py::arg("x") = x, py::arg("y") = y);
    d["box"] = box_dict(e.a);
    d["degree"] = degree;
    d["colour"] = colour_name(degree);
    d["examined"] = e.examined;
    d["test_degree"] = e.test_degree;
    d["outcome"] = test_outcome_text(e.outcome);
    d["image"] = py::dict(py::arg("f1") = interval_dict(e.image[1]),
                          py::arg("f2") = interval_dict(e.image[2]));
    d["early_stop"] = e.early_stop;
    d["clusters_meet"] = e.clusters_meet;
    d["faulted"] = e.faulted;
    d["proven_clusters"] = e.proven_clusters();
    d["clusters"] = clusters_list(e);
    return d;
}

std::vector<figure_box> drawn_boxes(const py::array_t<double> &boxes,
                                    const py::array_t<std::int8_t> &degrees) {
    const auto b = boxes.unchecked<2>();
    const auto d = degrees.unchecked<1>();
    // unchecked() verifies the number of dimensions but no index afterwards, so the shapes must
    // agree before the loop reads four columns and one degree per row. Ten boxes need arrays of 10
    // x 4 and 10.
    if (b.shape(1) != 4 || b.shape(0) != d.shape(0))
        throw py::value_error("boxes are N x 4 and degrees N");
    std::vector<figure_box> drawn;
    drawn.reserve(static_cast<std::size_t>(d.shape(0)));
    for (py::ssize_t k = 0; k < d.shape(0); ++k)
        drawn.push_back({{b(k, 0), b(k, 1), b(k, 2), b(k, 3)}, d(k)});
    return drawn;
}

std::string point_text(double x, double y) {
    return "(" + float_to_str(x) + ", " + float_to_str(y) + ")";
}

// The drawn box that holds (x, y), the last drawn of several, and its test retold, with the run's
// formulas and domain read as the run that drew it read them.
py::dict explain_point(const run_texts &texts, double epsilon, bool rigorous,
                       const std::vector<figure_box> &drawn, double x, double y) {
    headless_window window(texts);
    run_settings settings;
    settings.latex_folder = std::nullopt;
    // Rounding and epsilon have to be those of the drawing, as the repeated test depends on them
    // and could otherwise tell of another outcome.
    settings.rounding = rigorous ? rounding_mode::rigorous : rounding_mode::nearest;
    settings.options.epsilon = epsilon;
    const run_inputs inputs = prepare_run(window, settings).inputs;
    // Checked before the search, so that a point outside the domain gets its own message and not
    // the one about boxes left undrawn.
    if (!contains(inputs.domain[1], x) || !contains(inputs.domain[2], y))
        throw domain_refused("the point " + point_text(x, y) + " lies outside the domain");
    const std::optional<std::size_t> found = box_finder(drawn).find(x, y);
    if (!found)
        throw py::value_error("no drawn box holds the point " + point_text(x, y) +
                              " (boxes of 5 or more preimages are not drawn)");
    // The index found counts in drawn, so it leads to the degree as well as to the area that is
    // tested again.
    const figure_box &b = drawn[*found];
    const box_explanation e = explain_box(inputs.formulas, inputs.domain, box_of(b.area), epsilon);
    return explanation_dict(x, y, b.degree, e);
}

} // namespace

void bind_explanation(py::module_ &m) {
    m.def(
        "_explain",
        [](const std::string &f1, const std::string &f2, const py::tuple &x_bounds,
           const py::tuple &y_bounds, double epsilon, bool rigorous,
           const py::array_t<double> &boxes, const py::array_t<std::int8_t> &degrees, double x,
           double y) {
            // The arrays are converted before explain_point is entered, so mismatched shapes are
            // refused before the run is prepared.
            return explain_point(run_texts_of(f1, f2, x_bounds, y_bounds), epsilon, rigorous,
                                 drawn_boxes(boxes, degrees), x, y);
        },
        py::arg("f1"), py::arg("f2"), py::arg("x_bounds"), py::arg("y_bounds"), py::arg("epsilon"),
        py::arg("rigorous"), py::arg("boxes"), py::arg("degrees"), py::arg("x"), py::arg("y"));
}

} // namespace vantrelo
