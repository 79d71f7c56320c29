// --explain end to end: the JSON document on the drawn box that holds a point, and the points that
// no drawn box holds.
#include "cli_process.h"
#include "example_degrees.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <fstream>
#include <map>

namespace vantrelo {

namespace {

const char *const colours[] = {"yellow", "red", "fuchsia", "black", "green"};

struct csv_box {
    double x_lo, x_hi, y_lo, y_hi;
    int degree;
};

std::vector<csv_box> boxes_of(const std::string &path) {
    std::vector<csv_box> boxes;
    std::ifstream in(path);
    std::string row;
    std::getline(in, row);
    while (std::getline(in, row)) {
        const std::vector<std::string> f = split_row(row);
        boxes.push_back({number_field(f[0]), number_field(f[1]), number_field(f[2]),
                         number_field(f[3]), std::stoi(f[4])});
    }
    return boxes;
}

QJsonObject json_of(const std::string &text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// %.17g, so that the point read back is the one written.
std::string exact(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

void expect_bounds(const QJsonObject &b, const csv_box &expected) {
    EXPECT_EQ(b["x"]["lower"].toDouble(), expected.x_lo);
    EXPECT_EQ(b["x"]["upper"].toDouble(), expected.x_hi);
    EXPECT_EQ(b["y"]["lower"].toDouble(), expected.y_lo);
    EXPECT_EQ(b["y"]["upper"].toDouble(), expected.y_hi);
}

// A proven degree is the number of clusters, each proven; nothing proven names its reason.
void expect_consistent(const QJsonObject &e) {
    const QJsonArray clusters = e["clusters"].toArray();
    int proven = 0;
    for (const QJsonValue &c : clusters)
        proven += c["step"].toString() == "proven" ? 1 : 0;
    EXPECT_EQ(e["proven_clusters"].toInt(), proven);
    const int test_degree = e["test_degree"].toInt();
    const std::string outcome = e["outcome"].toString().toStdString();
    if (test_degree >= 1) {
        EXPECT_EQ(outcome, "proven");
        EXPECT_EQ(proven, test_degree);
        EXPECT_EQ(clusters.size(), test_degree);
        EXPECT_FALSE(e["early_stop"].toBool() || e["clusters_meet"].toBool());
    } else if (outcome == "a cluster is unproven") {
        EXPECT_LT(proven, clusters.size());
    } else if (outcome == "search stopped early") {
        EXPECT_TRUE(e["early_stop"].toBool());
    } else {
        EXPECT_EQ(outcome, "clusters meet");
        EXPECT_TRUE(e["clusters_meet"].toBool());
    }
}

// One box of each degree a run of the example draws, explained at its centre; --quiet does not
// hide the document.
TEST(explain, the_drawn_box_of_each_degree_of_the_three_examples) {
    for (const example_degrees &example : degrees_of_the_examples) {
        SCOPED_TRACE(example.name);
        const std::vector<std::string> run_args{"--example", example.name, "--epsilon", "0.01",
                                                "--no-latex"};
        const temp_dir work;
        std::vector<std::string> args = run_args;
        args.insert(args.end(), {"--boxes", "boxes.csv", "--quiet"});
        ASSERT_EQ(run_cli_in(work, args).status, 0);
        std::map<int, std::vector<csv_box>> by_degree;
        for (const csv_box &b : boxes_of(work.file("boxes.csv")))
            by_degree[b.degree].push_back(b);
        std::vector<int> degrees;
        for (const auto &[degree, boxes] : by_degree) {
            degrees.push_back(degree);
            const csv_box &b = boxes[boxes.size() / 2];
            const double x = (b.x_lo + b.x_hi) / 2, y = (b.y_lo + b.y_hi) / 2;
            args = run_args;
            args.insert(args.end(), {"--quiet", "--explain", exact(x), exact(y)});
            const process_result run = run_cli_in(work, args);
            SCOPED_TRACE(run.out);
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            const QJsonObject e = json_of(run.out);
            EXPECT_EQ(e["point"]["x"].toDouble(), x);
            EXPECT_EQ(e["point"]["y"].toDouble(), y);
            expect_bounds(e["box"].toObject(), b);
            EXPECT_EQ(e["degree"].toInt(), degree);
            EXPECT_EQ(e["colour"].toString().toStdString(), colours[degree]);
            // A failed test bisects its box: yellow boxes are those too small to test.
            EXPECT_EQ(e["examined"].toBool(), degree != 0);
            if (degree != 0) {
                EXPECT_EQ(e["test_degree"].toInt(), degree);
            }
            EXPECT_TRUE(e["image"]["f1"].isObject() && e["image"]["f2"].isObject());
            expect_consistent(e);
        }
        EXPECT_EQ(degrees, example.degrees);
    }
}

// The run is refused before it paves for a point outside the domain; a point on no drawn box
// (here five preimages) fails after the run, whose other outputs stand.
TEST(explain, a_point_outside_the_domain_or_on_no_drawn_box_fails) {
    const struct {
        std::vector<std::string> args;
        std::string message;
        bool boxes_written;
    } cases[] = {
        {{"--explain", "2", "0"},
         "the point (2, 0) of --explain lies outside the domain [-1, 1] x [-0.1, 0.1]",
         false},
        {{"--example", "ribbon", "--explain", "1", "-1e-9"},
         "the point (1, -1E-9) of --explain lies outside the domain [-1, 4] x [0, 0.1]",
         false},
        {{"--f1", "x^5-5*x^3+4*x", "--f2", "y", "--x", "-2.5", "2.5", "--y", "0", "1", "--explain",
          "0.1", "0.5"},
         "no drawn box holds the point (0.1, 0.5) (boxes of 5 or more preimages are not drawn)",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const temp_dir work;
        std::vector<std::string> args{"--epsilon", "0.01", "--no-latex", "--boxes", "boxes.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const process_result run = run_cli_in(work, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vantrelo-cli: " + c.message + "\n");
        EXPECT_EQ(work.names().count("boxes.csv"), c.boxes_written ? 1u : 0u);
    }
}

} // namespace

} // namespace vantrelo
