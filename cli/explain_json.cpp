#include "cli/explain_json.h"

#include "cli/colour_tally.h"
#include "cli/summary_json.h"
#include "paving/box_explanation.h"
#include "paving/box_finder.h"
#include "paving/number_text.h"
#include "paving/run_error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace vantrelo {

namespace {

// Null for an empty interval.
QJsonValue interval_json(const interval &v) {
    if (v.empty)
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{{"lower", v.lower()}, {"upper", v.upper()}};
}

QJsonObject box_json(const box &b) {
    return {{"x", interval_json(b[1])}, {"y", interval_json(b[2])}};
}

QJsonArray clusters_json(const box_explanation &e) {
    QJsonArray clusters;
    for (const explained_cluster &c : e.clusters) {
        QJsonObject cluster = box_json(c.bounds);
        cluster.insert("step", proof_step_text(c.step));
        clusters.append(cluster);
    }
    return clusters;
}

QJsonObject explanation_json(const std::array<double, 2> &point, const figure_box &drawn,
                             const box_explanation &e) {
    return {{"point", QJsonObject{{"x", point[0]}, {"y", point[1]}}},
            {"box", box_json(e.a)},
            {"degree", drawn.degree},
            {"colour", colour_name(drawn.degree)},
            {"examined", e.examined},
            {"test_degree", e.test_degree},
            {"outcome", test_outcome_text(e.outcome)},
            {"image",
             QJsonObject{{"f1", interval_json(e.image[1])}, {"f2", interval_json(e.image[2])}}},
            {"early_stop", e.early_stop},
            {"clusters_meet", e.clusters_meet},
            {"faulted", e.faulted},
            {"proven_clusters", e.proven_clusters()},
            {"clusters", clusters_json(e)}};
}

std::string point_text(const std::array<double, 2> &point) {
    return "(" + float_to_str(point[0]) + ", " + float_to_str(point[1]) + ")";
}

std::string domain_text(const box &X) {
    return "[" + float_to_str(X[1].lower()) + ", " + float_to_str(X[1].upper()) + "] x [" +
           float_to_str(X[2].lower()) + ", " + float_to_str(X[2].upper()) + "]";
}

void check_in_domain(const std::array<double, 2> &point, const box &X) {
    if (!contains(X[1], point[0]) || !contains(X[2], point[1]))
        throw run_error("the point " + point_text(point) +
                        " of --explain lies outside the domain " + domain_text(X));
}

} // namespace

void check_explained_point(const std::array<double, 2> &point, const run_texts &texts) {
    const std::array<std::optional<double>, 4> v = domain_bounds(texts);
    if (std::find(v.begin(), v.end(), std::nullopt) != v.end())
        return;
    box X(2, true);
    X[1] = interval(std::min(*v[0], *v[1]), std::max(*v[0], *v[1]));
    X[2] = interval(std::min(*v[2], *v[3]), std::max(*v[2], *v[3]));
    check_in_domain(point, X);
}

std::string explanation_json_text(const run_inputs &run, const std::vector<figure_box> &boxes,
                                  const std::array<double, 2> &point) {
    const box &X = run.domain;
    check_in_domain(point, X);
    const std::optional<std::size_t> found = box_finder(boxes).find(point[0], point[1]);
    if (!found)
        throw point_unexplained("no drawn box holds the point " + point_text(point) +
                                " (boxes of 5 or more preimages are not drawn)");
    const figure_box &drawn = boxes[*found];
    const box_explanation e = explain_box(run.formulas, X, box_of(drawn.area), run.options.epsilon);
    return QJsonDocument(explanation_json(point, drawn, e))
        .toJson(QJsonDocument::Indented)
        .toStdString();
}

} // namespace vantrelo
