/*
 * Builds the JSON answer to why a point of the domain has its colour. explanation_json_document
 * first refuses a point outside the domain, then looks up the drawn box that holds it and retells
 * that box's preimage test with explain_box. The helpers nest the result into one object, from
 * single intervals up to the list of clusters.
 */
#include "cli/explain_json.h"

#include "cli/colour_tally.h"
#include "paving/box_explanation.h"
#include "paving/box_finder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vantrelo {

namespace {

// Null for an empty interval.
QJsonValue interval_json(const interval &v) {
    if (v.empty)
        return QJsonValue(QJsonValue::Null);
    // Qt writes a number that is not finite as null, so an unbounded end is null inside the
    // object, while an empty interval is null as a whole.
    return QJsonObject{{"lower", v.lower()}, {"upper", v.upper()}};
}

// Components count from 1: b[1] is the x interval, b[2] the y interval.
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
    // Degree and colour are those the box was drawn with, while test_degree comes from the retold
    // test. QJsonObject sorts its keys, so the order here is not that of the output.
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

} // namespace

std::string explanation_json_document(const run_inputs &run, const std::vector<figure_box> &boxes,
                                      const std::array<double, 2> &point) {
    const box &X = run.domain;
    check_point_in_domain(point, X);
    const std::optional<std::size_t> found = box_finder(boxes).find(point[0], point[1]);
    if (!found)
        throw point_unexplained("no drawn box holds the point " + point_text(point) +
                                " (boxes of 5 or more preimages are not drawn)");
    // found is an index into the very vector the finder was built on.
    const figure_box &drawn = boxes[*found];
    const box_explanation e = explain_box(run.formulas, X, box_of(drawn.area), run.options.epsilon);
    return QJsonDocument(explanation_json(point, drawn, e))
        .toJson(QJsonDocument::Indented)
        .toStdString();
}

} // namespace vantrelo
