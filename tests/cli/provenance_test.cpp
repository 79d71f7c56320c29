// What a run leaves to say what it was: the JSON record, the summary line's shares, the map file
// it read, where its LaTeX files went, and the programs' versions.
#include "cli_process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>

namespace vantrelo {

namespace {

// The index is the degree, 0 to 4. Degree -1, outside the domain of f, has no place here and is
// called "light grey" where it is needed.
const char *const colours[] = {"yellow", "red", "fuchsia", "black", "green"};

// A record that is missing or malformed is reported here and gives an empty object. The caller
// then goes on, and its lookups yield undefined values.
QJsonObject json_of(const std::string &path) {
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(content_of(path)), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

std::string text_of(const QJsonValue &value) { return value.toString().toStdString(); }

// "red 20571 (98.4 %)" in the summary line: the boxes and the share in percent of each colour.
std::map<std::string, std::pair<long, double>> summary_shares(const std::string &line) {
    std::map<std::string, std::pair<long, double>> shares;
    // The final group consumes the ", " after an entry; otherwise the next name would begin with a
    // space, as names may contain one ("light grey"). The closing "6 boxes in 1.235 s" has no
    // share in brackets and does not match.
    const std::regex counted("([a-z ]+) ([0-9]+) \\(([0-9.]+) %\\)(, |;)");
    for (std::sregex_iterator it(line.begin(), line.end(), counted), end; it != end; ++it) {
        shares[(*it)[1]] = {std::stol((*it)[2]), std::stod((*it)[3])};
    }
    return shares;
}

// Takes a fraction and writes it as the summary line does: 0.3333 gives "33.3".
std::string percent_text(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 100 * share);
    return text;
}

// The bounds repeat those of the run as numbers, so that the area is worked out apart from the
// program: 5 x 0.1 = 0.5 for the ribbon and 2 x 1 = 2 for the other.
struct complete_case {
    const char *name;
    std::vector<std::string> args;
    // The colours the summary line must list; the test uses their number, which is 5, or 6 with
    // light grey.
    std::vector<const char *> colours_shown;
    double x_lo, x_hi, y_lo, y_hi;
};

const complete_case complete_cases[] = {
    {"ribbon",
     {"--example", "ribbon", "--epsilon", "0.01", "--threads", "1"},
     {"red", "fuchsia", "black", "green", "yellow"},
     -1,
     4,
     0,
     0.1},
    {"rigorous, partly outside the domain of f",
     {"--f1", "ln(x)", "--f2", "y", "--x", "-1", "1", "--y", "0", "1", "--epsilon", "0.05",
      "--rigorous", "--threads", "1"},
     {"red", "fuchsia", "black", "green", "yellow", "light grey"},
     -1,
     1,
     0,
     1},
};

// The record, the boxes file and the summary line of a whole run tell the same boxes and areas,
// and the areas fill the domain.
TEST(summary_json, counts_and_areas_agree_with_the_boxes_file_and_the_summary_line) {
    for (const complete_case &c : complete_cases) {
        SCOPED_TRACE(c.name);
        const temp_dir work;
        std::vector<std::string> args = c.args;
        // Relative names, so both files land in the folder the program is run in.
        args.insert(args.end(), {"--boxes", "b.csv", "--summary-json", "s.json"});
        const process_result run = run_cli_in(work, args);
        ASSERT_EQ(run.status, 0) << run.err;
        const QJsonObject record = json_of(work.file("s.json"));
        EXPECT_EQ(text_of(record["outcome"]), "done");
        EXPECT_FALSE(record.contains("message"));
        const double domain_area = (c.x_hi - c.x_lo) * (c.y_hi - c.y_lo);
        EXPECT_NEAR(record["domain_area"].toDouble(), domain_area, 1e-12);

        // Added up from the rows of the boxes file, which makes it a second source to hold the
        // record against.
        const std::map<int, degree_total> totals = totals_per_degree(work.file("b.csv"));
        const auto shares = summary_shares(run.out);
        // Catches a colour that the line lacks or has too many, which the loop below would pass
        // over.
        EXPECT_EQ(shares.size(), c.colours_shown.size()) << run.out;
        long all_boxes = 0;
        double json_shares = 0, line_percents = 0;
        // Degree -1 stands for light grey. A missing entry reads as degree 0, so the record must
        // list light grey even for the ribbon, whose summary line leaves it out.
        for (int degree = -1; degree <= 4; ++degree) {
            const std::string colour = degree < 0 ? "light grey" : colours[degree];
            SCOPED_TRACE(colour);
            const QJsonObject entry = record["colours"][QString::fromStdString(colour)].toObject();
            // A degree without rows in the boxes file counts as no boxes and no area, and the
            // record must say the same.
            const degree_total total = totals.contains(degree) ? totals.at(degree) : degree_total{};
            EXPECT_EQ(entry["degree"].toInt(), degree);
            EXPECT_EQ(entry["boxes"].toInteger(), total.boxes);
            EXPECT_NEAR(entry["area"].toDouble(), static_cast<double>(total.area), 1e-12);
            EXPECT_NEAR(entry["share"].toDouble(), static_cast<double>(total.area) / domain_area,
                        1e-12);
            all_boxes += total.boxes;
            json_shares += entry["share"].toDouble();
            if (shares.contains(colour)) {
                EXPECT_EQ(shares.at(colour).first, total.boxes);
                // The line holds one decimal, so the record's share is rounded the same way and
                // the two are compared as text.
                EXPECT_EQ(percent_text(shares.at(colour).second / 100),
                          percent_text(entry["share"].toDouble()));
                line_percents += shares.at(colour).second;
            }
        }
        EXPECT_GT(all_boxes, 0);
        EXPECT_EQ(record["boxes"].toInteger(), all_boxes);
        EXPECT_NEAR(json_shares, 1, 1e-12) << "the boxes fill the domain once";
        // Rounding to one decimal moves each percentage by at most 0.05, so five colours may miss
        // 100 by 0.25 and six by 0.3.
        EXPECT_NEAR(line_percents, 100, 0.05 * c.colours_shown.size());
    }
}

TEST(summary_json, holds_the_inputs_as_given_and_the_program) {
    const temp_dir work;
    // The bounds are spelt in unusual ways, "+1" and "1e-1", to show that the record keeps both
    // the number and the text as typed.
    const process_result run =
        run_cli_in(work, {"--f1", "x+y", "--f2", "x-y", "--x", "-0.5", "+1", "--y", "0", "1e-1",
                          "--epsilon", "0.125", "--reference", "--summary-json", "s.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject record = json_of(work.file("s.json"));
    EXPECT_EQ(text_of(record["program"]), "vantrelo-cli");
    EXPECT_EQ(text_of(record["version"]), VANTRELO_VERSION);
    // The default of -1 makes a missing time fail, where the usual default of 0 would pass.
    EXPECT_GE(record["seconds"].toDouble(-1), 0);
    EXPECT_EQ(record["unwritten_files"].toArray().size(), 0);
    const QJsonObject inputs = record["inputs"].toObject();
    EXPECT_EQ(text_of(inputs["f1"]), "x+y");
    EXPECT_EQ(text_of(inputs["f2"]), "x-y");
    EXPECT_EQ(inputs["x"]["lower"].toDouble(), -0.5);
    EXPECT_EQ(inputs["x"]["upper"].toDouble(), 1);
    EXPECT_EQ(text_of(inputs["x"]["upper_text"]), "+1");
    EXPECT_EQ(inputs["y"]["upper"].toDouble(), 0.1);
    EXPECT_EQ(text_of(inputs["y"]["upper_text"]), "1e-1");
    EXPECT_EQ(inputs["epsilon"].toDouble(), 0.125);
    EXPECT_EQ(text_of(inputs["mode"]), "nearest");
    EXPECT_EQ(text_of(inputs["engine"]), "reference");
    EXPECT_EQ(inputs["threads"].toInt(), 1);
}

// The message is expected twice, at the end of standard error and in the record. latex_written and
// boxes_drawn tell how far the run got before it ended.
struct early_end_case {
    const char *name;
    std::vector<std::string> args;
    int status;
    const char *outcome;
    std::string message;
    bool latex_written;
    bool boxes_drawn;
    // A bound that is not a number leaves the domain's area and the shares null.
    bool area_known = true;
};

// The memory budget of 4 counts in units of 1048576 bytes, which makes 4.2 MB, and the work list
// may take half of it, 2.1 MB. In the last case the argument of ln falls to 1e-310 at x = 0.875,
// and its reciprocal is above the largest double, about 1.8e308.
const early_end_case early_end_cases[] = {
    // Long enough to draw boxes under the sanitizers on a loaded machine (the first come after
    // some 30 ms there), far too short for the whole paving.
    {"time limit",
     {"--example", "m", "--epsilon", "0.00001", "--max-seconds", "0.5"},
     1,
     "time limit",
     "stopped after 0.5 s (--max-seconds)",
     true,
     true},
    {"memory limit",
     {"--x", "-1e6", "1e6", "--y", "-1e6", "1e6", "--max-memory", "4"},
     1,
     "memory limit",
     "the work list would pass 2.1 MB (of a 4.2 MB memory budget): raise epsilon or narrow the "
     "domain",
     true,
     true},
    {"refused bound",
     {"--x", "-1", "abc"},
     1,
     "failed",
     "upper bound of [x] \"abc\" is not a number",
     false,
     false,
     false},
    {"refused formula",
     {"--f1", "x+"},
     1,
     "failed",
     "F1 \"x+\": syntax error at column 3",
     false,
     false},
    {"arithmetic fault",
     {"--f1", "x", "--f2", "y^2+1e-300*ln(x-0,875+1e-310)", "--x", "0", "1", "--y", "-1", "1"},
     1,
     "failed",
     "arithmetic fault: overflow",
     true,
     true},
};

// A run that ends early writes its record, with its outcome, and still no boxes file or picture.
TEST(summary_json, is_written_when_the_run_ends_early) {
    for (const early_end_case &c : early_end_cases) {
        SCOPED_TRACE(c.name);
        const temp_dir work;
        std::vector<std::string> args = c.args;
        // The boxes file and the picture are asked for in each case, so their absence from the
        // names below means that they were held back.
        args.insert(args.end(), {"--boxes", "b.csv", "--png", "d.png", "--summary-json", "s.json"});
        const process_result run = run_cli_in(work, args);
        EXPECT_EQ(run.status, c.status);
        // Compares just the end, as other output may come before the message.
        EXPECT_TRUE(run.err.ends_with("vantrelo-cli: " + c.message + "\n")) << run.err;
        std::set<std::string> expected{"s.json"};
        if (c.latex_written) {
            expected.insert(latex_files.begin(), latex_files.end());
        }
        EXPECT_EQ(work.names(), expected);
        const QJsonObject record = json_of(work.file("s.json"));
        EXPECT_EQ(text_of(record["outcome"]), c.outcome);
        EXPECT_EQ(text_of(record["message"]), c.message);
        EXPECT_EQ(record["boxes"].toInteger() > 0, c.boxes_drawn);
        // isDouble() is false for null. Shares are parts of the domain's area, so they are null
        // along with it, as is the bound "abc" itself.
        EXPECT_EQ(record["domain_area"].isDouble(), c.area_known);
        EXPECT_EQ(record["colours"]["red"]["share"].isDouble(), c.area_known);
        EXPECT_EQ(record["inputs"]["x"]["upper"].isDouble(), c.area_known);
    }
}

TEST(summary_json, records_a_stopped_run) {
    const temp_dir work;
    const cli_process process(work, {"--example", "m", "--epsilon", "1e-7", "--boxes", "b.csv",
                                     "--summary-json", "s.json"});
    // Waits up to 30 s (3000 x 10 ms) for df2-dx2.tex as the sign that the run is under way. A
    // signal sent sooner could arrive before the LaTeX files that are expected below.
    for (int tries = 0; tries < 3000 && !work.names().contains("df2-dx2.tex"); ++tries) {
        usleep(10000);
    }
    process.signal(SIGINT);
    const process_result run = process.wait();
    // The usual status of a program ended by an interrupt: 128 + 2, the number of SIGINT.
    EXPECT_EQ(run.status, 130);
    std::set<std::string> expected = latex_files;
    expected.insert("s.json");
    EXPECT_EQ(work.names(), expected);
    EXPECT_EQ(text_of(json_of(work.file("s.json"))["outcome"]), "stopped");
}

void write_file(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

// The map sets what it names where --map stands; options after it override it.
TEST(map_option, reads_the_inputs_from_a_file_that_later_options_override) {
    const temp_dir work;
    write_file(work.file("m.map"), "# The M function\n"
                                   "f1 = x-y*(x*cos(x)+sin(x))\n"
                                   "f2 = x*sin(x)+y\n"
                                   "x = -4 4\n"
                                   "y = 0 .2\n"
                                   "epsilon = 0.001\n"
                                   "mode = rigorous\n");
    // Options take effect from left to right. Epsilon goes from 0.5 to the map's 0.001 and ends at
    // 0.05; f1 = "x" comes before --map and is lost; the map's x gives way to "0 1"; and y, f2 and
    // the mode stay as the map has them.
    const process_result run =
        run_cli_in(work, {"--f1", "x", "--epsilon", "0.5", "--map", "m.map", "--x", "0", "1",
                          "--epsilon", "0.05", "--summary-json", "s.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QJsonObject inputs = json_of(work.file("s.json"))["inputs"].toObject();
    EXPECT_EQ(text_of(inputs["f1"]), "x-y*(x*cos(x)+sin(x))");
    EXPECT_EQ(text_of(inputs["f2"]), "x*sin(x)+y");
    EXPECT_EQ(text_of(inputs["x"]["lower_text"]) + " " + text_of(inputs["x"]["upper_text"]), "0 1");
    // The map's bound ".2" keeps its spelling in the record, as bounds from the command line do.
    EXPECT_EQ(text_of(inputs["y"]["lower_text"]) + " " + text_of(inputs["y"]["upper_text"]),
              "0 .2");
    EXPECT_EQ(inputs["epsilon"].toDouble(), 0.05);
    EXPECT_EQ(text_of(inputs["mode"]), "rigorous");
    // Rigorous mode lists light grey even with no such box, which shows that the mode from the map
    // reached the run.
    EXPECT_TRUE(run.out.find(", light grey 0 (0.0 %); ") != std::string::npos) << run.out;
}

TEST(map_option, a_bad_map_file_is_bad_usage_and_runs_nothing) {
    const temp_dir work;
    write_file(work.file("bad.map"), "f1 = x\n\nfoo = 1\n");
    const std::pair<std::string, std::string> cases[] = {
        {"bad.map", "--map bad.map: line 3: unknown key 'foo'"},
        {"none.map", "--map: cannot read none.map: No such file or directory"},
    };
    for (const auto &[map, message] : cases) {
        SCOPED_TRACE(map);
        const process_result run = run_cli_in(work, {"--map", map, "--summary-json", "s.json"});
        // Bad usage ends with 2, while the runs refused or cut short in the cases of
        // early_end_cases end with 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vantrelo-cli: " + message + "\nTry 'vantrelo-cli --help'.\n");
        // Not even the record is written, although --summary-json was given: the map is refused
        // before there is a run to record.
        EXPECT_EQ(work.names(), std::set<std::string>{"bad.map"});
    }
}

struct latex_case {
    const char *name;
    std::vector<std::string> args;
    // The files of the working directory and of its folder "tex" after the run.
    std::set<std::string> in_work, in_tex;
};

TEST(latex_options, put_the_latex_files_in_their_folder_or_nowhere) {
    // The listing of the working directory includes the folder "tex" itself, so the default case
    // expects it beside the LaTeX files.
    std::set<std::string> with_tex = latex_files;
    with_tex.insert("tex");
    const latex_case cases[] = {
        {"default", {}, with_tex, {}},
        {"--latex-dir", {"--latex-dir", "tex"}, {"tex"}, latex_files},
        {"--no-latex", {"--no-latex"}, {"tex"}, {}},
        {"the last of them wins", {"--no-latex", "--latex-dir", "tex/"}, {"tex"}, latex_files},
    };
    for (const latex_case &c : cases) {
        SCOPED_TRACE(c.name);
        const temp_dir work;
        std::filesystem::create_directory(work.path() / "tex");
        std::vector<std::string> args = c.args;
        // A coarse epsilon keeps the runs short; what matters here is where the files go.
        args.insert(args.end(), {"--epsilon", "0.1", "--quiet"});
        const process_result run = run_cli_in(work, args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(work.names(), c.in_work);
        std::set<std::string> in_tex;
        // The folder is made before the run in each case, so it can be listed even when it must
        // stay empty.
        for (const auto &entry : std::filesystem::directory_iterator(work.path() / "tex")) {
            in_tex.insert(entry.path().filename().string());
        }
        EXPECT_EQ(in_tex, c.in_tex);
    }
}

struct usage_case {
    std::vector<std::string> args;
    std::string message;
};

// Checked before the run, as every output path is: nothing is written.
TEST(latex_options, refuse_a_missing_folder_and_outputs_over_the_latex_files) {
    // Outputs are compared by the file they lead to and not by their spelling:
    // "./tex/../tex/df1-dx1.tex" is refused as tex/df1-dx1.tex, though that file does not exist
    // yet.
    const usage_case cases[] = {
        {{"--latex-dir", "missing"}, "--latex-dir missing: no such folder"},
        {{"--latex-dir", "file"}, "--latex-dir file: is not a folder"},
        {{"--latex-dir", "tex", "--boxes", "tex/f2.tex"},
         "--boxes tex/f2.tex: the same file as the LaTeX file tex/f2.tex"},
        {{"--latex-dir", "tex", "--summary-json", "./tex/../tex/df1-dx1.tex"},
         "--summary-json ./tex/../tex/df1-dx1.tex: the same file as the LaTeX file "
         "tex/df1-dx1.tex"},
        {{"--summary-json", "f1.tex"},
         "--summary-json f1.tex: the same file as the LaTeX file f1.tex"},
        {{"--boxes", "b.csv", "--summary-json", "b.csv"},
         "--summary-json b.csv: the same file as --boxes b.csv"},
        {{"--summary-json", "tex"}, "--summary-json tex: is a folder, not a file"},
        {{"--summary-json", "-"},
         "--summary-json needs a file: standard output holds the summary line"},
    };
    for (const usage_case &c : cases) {
        SCOPED_TRACE(c.message);
        const temp_dir work;
        // The folder and the file exist in each case, so that "--latex-dir file" fails for not
        // being a folder and "--summary-json tex" for being one.
        std::filesystem::create_directory(work.path() / "tex");
        write_file(work.file("file"), "");
        const process_result run = run_cli_in(work, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vantrelo-cli: " + c.message + "\nTry 'vantrelo-cli --help'.\n");
        EXPECT_EQ(work.names(), (std::set<std::string>{"file", "tex"}));
        // The listing above does not look inside "tex", so a LaTeX file written there needs this
        // check of its own.
        EXPECT_TRUE(std::filesystem::is_empty(work.path() / "tex"));
    }
}

// Runs the window program with no display to find, whatever the machine running the tests offers.
// It must answer before it needs one, or it would fail to start.
child_setup window_program_without_display() {
    child_setup setup;
    setup.program = VANTRELO_APP;
    setup.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    return setup;
}

// Neither program runs anything, and the window program opens no window: it has no display here.
TEST(version_option, prints_the_name_and_the_project_version) {
    const temp_dir work;
    const std::string version = VANTRELO_VERSION;
    // The folder "missing" does not exist, which would be bad usage in a run; --version is
    // answered all the same, with status 0.
    const process_result cli = run_cli_in(work, {"--boxes", "missing/b.csv", "--version"});
    EXPECT_EQ(cli.status, 0);
    EXPECT_EQ(cli.out, "vantrelo-cli " + version + "\n");
    EXPECT_EQ(cli.err, "");
    const process_result window = run_cli_in(work, {"--version"}, window_program_without_display());
    EXPECT_EQ(window.status, 0);
    EXPECT_EQ(window.out, "vantrelo " + version + "\n");
    EXPECT_EQ(window.err, "");
    // A run would have left its LaTeX files here.
    EXPECT_TRUE(work.names().empty());
}

TEST(version_option, the_window_program_shows_its_help_without_a_display) {
    const temp_dir work;
    // Asks for the X11 platform by name, which cannot start without a display, so the help has to
    // come before the platform is loaded.
    const process_result window =
        run_cli_in(work, {"-platform", "xcb", "--help"}, window_program_without_display());
    EXPECT_EQ(window.status, 0);
    // Compares the first line and one option, so the rest of the help may change freely.
    EXPECT_TRUE(window.out.starts_with("Usage: vantrelo [OPTION]...\n")) << window.out;
    EXPECT_NE(window.out.find("--version"), std::string::npos);
    EXPECT_EQ(window.err, "");
}

} // namespace

} // namespace vantrelo
