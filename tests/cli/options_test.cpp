/*
 * Checks how a command line becomes options and what the program answers, by calling parse_options
 * and run_cli directly with string streams in place of standard output and error. Tables pair
 * arguments with the expected options or messages. The table of refused command lines is used
 * twice, first for the message of the exception and then for the exit status and the full error
 * text built around it. The formula tests go through a small wrapper that returns status, output
 * and errors together.
 */
#include "cli/options.h"
#include "cli/run_cli.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vantrelo {

namespace {

using edit_texts = run_texts;

// The inputs in force when no argument is given. Bounds are kept as typed, so the comparisons are
// between texts: ".2" and "0.2" would not be equal.
const edit_texts start_edits{"x^2", "y^2", "-1", "1", "-0.1", "0.1"};
const edit_texts m_edits{"x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", "-4", "4", "0", ".2"};
const edit_texts ribbon_edits{"(1-y)*Cos(x)+1/2*x", "(1-y)*Sin(x)", "-1", "4", "0", ".1"};

// The defaults are what an empty command line gives, so a row lists only the members up to the
// last one it changes.
struct good_case {
    std::vector<std::string> args;
    edit_texts edits;
    double epsilon = 0.001;
    paving_engine engine = paving_engine::fast;
    // 0 means that --threads was not given; it can't be typed, as the option accepts 1 to 256.
    unsigned threads = 0;
};

// A bound takes the next argument whatever it looks like: "--quiet" after "--y -1e-3" becomes the
// upper bound, not a switch. "abc" also passes here, since bounds are only read as numbers when a
// formula is evaluated or a paving is run.
const good_case good_cases[] = {
    {{}, start_edits},
    {{"--example", "start"}, start_edits},
    {{"--example", "m"}, m_edits},
    {{"--example", "ribbon"}, ribbon_edits},
    // Explicit inputs override the example wherever they stand; the last of a kind wins.
    {{"--f1", "x+y", "--example", "m"}, {"x+y", "x*sin(x)+y", "-4", "4", "0", ".2"}},
    {{"--f2", "a", "--f2", "-x"}, {"x^2", "-x", "-1", "1", "-0.1", "0.1"}},
    // Bounds are values even when they begin with a minus sign, and stay texts.
    {{"--x", "-4", "-3", "--y", "-.5", "abc"}, {"x^2", "y^2", "-4", "-3", "-.5", "abc"}},
    {{"--example", "ribbon", "--y", "-1e-3", "--quiet"},
     {"(1-y)*Cos(x)+1/2*x", "(1-y)*Sin(x)", "-1", "4", "-1e-3", "--quiet"}},
    {{"--epsilon", "0.05"}, start_edits, 0.05},
    {{"--epsilon", "1e-2", "--epsilon", "2"}, start_edits, 2.0},
    {{"--reference"}, start_edits, 0.001, paving_engine::reference},
    {{"--threads", "1"}, start_edits, 0.001, paving_engine::fast, 1},
};

TEST(parse_options, fills_the_inputs_and_the_paving_size) {
    for (const good_case &c : good_cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const cli_options options = parse_options(c.args);
        EXPECT_EQ(options.texts, c.edits);
        // Exact equality holds because the option's text and the literal in the table denote the
        // same decimal and are rounded to the same double.
        EXPECT_EQ(options.epsilon, c.epsilon);
        EXPECT_EQ(options.engine, c.engine);
        EXPECT_EQ(options.threads, c.threads);
        EXPECT_FALSE(options.help);
    }
}

TEST(parse_options, reads_the_output_files_and_switches) {
    const cli_options plain = parse_options({});
    EXPECT_EQ(plain.png_file + plain.image_png_file + plain.boxes_file, "");
    EXPECT_FALSE(plain.quiet);

    // "-i.png" begins with a minus sign but is still taken as the file name. --help sets a flag
    // and does not stop the other options from being stored.
    const cli_options options = parse_options(
        {"--png", "d.png", "--image-png", "-i.png", "--boxes", "out/b.csv", "--quiet", "--help"});
    EXPECT_EQ(options.png_file, "d.png");
    EXPECT_EQ(options.image_png_file, "-i.png");
    EXPECT_EQ(options.boxes_file, "out/b.csv");
    EXPECT_TRUE(options.quiet);
    EXPECT_TRUE(options.help);
}

TEST(parse_options, reads_the_explained_point_as_bounds) {
    EXPECT_EQ(parse_options({}).explain_point, std::nullopt);
    // Blanks around a number and a leading plus sign are accepted, and a minus sign does not turn
    // the value into an option.
    const std::optional<std::array<double, 2>> point =
        parse_options({"--explain", " -1e-3 ", "+2.5"}).explain_point;
    // Must stop the test when there is no point, because the lines below dereference the optional.
    ASSERT_TRUE(point);
    EXPECT_EQ((*point)[0], -1e-3);
    EXPECT_EQ((*point)[1], 2.5);
}

TEST(parse_options, reads_the_record_and_latex_options) {
    const cli_options plain = parse_options({});
    EXPECT_EQ(plain.summary_json_file, "");
    EXPECT_EQ(plain.latex_folder, std::filesystem::path("."));
    EXPECT_FALSE(plain.version);

    const cli_options options =
        parse_options({"--summary-json", "run.json", "--latex-dir", "tex", "--version"});
    EXPECT_EQ(options.summary_json_file, "run.json");
    EXPECT_EQ(options.latex_folder, std::filesystem::path("tex"));
    EXPECT_TRUE(options.version);
    // The last of the two options wins. An empty optional means no LaTeX folder at all, unlike the
    // default, which is the current folder.
    EXPECT_EQ(parse_options({"--latex-dir", "tex", "--no-latex"}).latex_folder, std::nullopt);
    EXPECT_EQ(parse_options({"--no-latex", "--latex-dir", "t"}).latex_folder,
              std::filesystem::path("t"));
}

struct map_case {
    // "M" and "N" stand for the two map files below.
    std::vector<std::string> args;
    edit_texts edits;
    // No defaults here: a row must state epsilon and rounding, because a map file may set either.
    double epsilon;
    rounding_mode rounding;
};

// A map file changes only what it names and takes its turn in the command line. In the second row
// M replaces the earlier f1, x bounds and epsilon; in the third the later options replace M's.
// What a map sets counts as explicit input, so in the fourth row the example that follows fills in
// only f2 and the y bounds. N sets the mode to nearest and so undoes a --rigorous given before it,
// but not one given after.
const map_case map_cases[] = {
    {{"--map", "M"}, {"x+y", "y^2", "0", "1", "-0.1", "0.1"}, 0.01, rounding_mode::rigorous},
    {{"--f1", "a", "--x", "5", "6", "--epsilon", "2", "--map", "M"},
     {"x+y", "y^2", "0", "1", "-0.1", "0.1"},
     0.01,
     rounding_mode::rigorous},
    {{"--map", "M", "--f1", "a", "--x", "-2", "2", "--epsilon", "0.5"},
     {"a", "y^2", "-2", "2", "-0.1", "0.1"},
     0.5,
     rounding_mode::rigorous},
    {{"--map", "M", "--example", "m"},
     {"x+y", "x*sin(x)+y", "0", "1", "0", ".2"},
     0.01,
     rounding_mode::rigorous},
    {{"--rigorous", "--map", "N"},
     {"x^2", "x*y", "-1", "1", "-0.1", "0.1"},
     0.001,
     rounding_mode::nearest},
    {{"--map", "N", "--rigorous"},
     {"x^2", "x*y", "-1", "1", "-0.1", "0.1"},
     0.001,
     rounding_mode::rigorous},
    {{"--map", "M", "--map", "N"},
     {"x+y", "x*y", "0", "1", "-0.1", "0.1"},
     0.01,
     rounding_mode::nearest},
};

TEST(parse_options, applies_map_files_in_command_line_order) {
    const temp_dir work;
    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // flushed and closed before parse_options reads it.
    std::ofstream(work.file("m.map")) << "f1 = x+y\nx = 0 1\nepsilon = 0.01\nmode = rigorous\n";
    std::ofstream(work.file("n.map")) << "mode = nearest\n# no bounds\nf2 = x*y\n";
    for (const map_case &c : map_cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args = c.args;
        for (std::string &arg : args) {
            // Only an argument that is exactly "M" or "N" is replaced by the path; "m" as an
            // example's name is left alone.
            arg = arg == "M" ? work.file("m.map") : arg == "N" ? work.file("n.map") : arg;
        }
        const cli_options options = parse_options(args);
        EXPECT_EQ(options.texts, c.edits);
        EXPECT_EQ(options.epsilon, c.epsilon);
        EXPECT_EQ(options.rounding, c.rounding);
    }
}

// The message is the bare text of the exception; the program's name and the hint are added when
// run_cli reports it.
struct bad_case {
    std::vector<std::string> args;
    const char *message;
};

// A single dash does not make an option, so "-x" is unknown although "--x" exists. "inf" and "nan"
// are refused although they can be read as doubles, and "0,1" is refused although formulas accept
// a decimal comma. The last two rows combine options that are valid alone but clash with each
// other.
const bad_case bad_cases[] = {
    {{"--bogus"}, "unknown option '--bogus'"},
    {{"-x", "1", "2"}, "unknown option '-x'"},
    {{"stray"}, "unexpected argument 'stray'"},
    {{"--x", "1"}, "--x needs two values, LO and HI"},
    {{"--y"}, "--y needs two values, LO and HI"},
    {{"--f1"}, "--f1 needs a value"},
    {{"--example"}, "--example needs a value"},
    {{"--example", "w"}, "unknown example 'w' (start, m or ribbon)"},
    {{"--epsilon", "0"}, "--epsilon needs a positive number, not '0'"},
    {{"--epsilon", "-0.1"}, "--epsilon needs a positive number, not '-0.1'"},
    {{"--epsilon", "0,1"}, "--epsilon needs a positive number, not '0,1'"},
    {{"--epsilon", "1x"}, "--epsilon needs a positive number, not '1x'"},
    {{"--epsilon", "inf"}, "--epsilon needs a positive number, not 'inf'"},
    {{"--threads", "0"}, "--threads needs a number of threads from 1 to 256, not '0'"},
    {{"--threads", "-2"}, "--threads needs a number of threads from 1 to 256, not '-2'"},
    {{"--threads", "2x"}, "--threads needs a number of threads from 1 to 256, not '2x'"},
    {{"--epsilon", "nan"}, "--epsilon needs a positive number, not 'nan'"},
    {{"--epsilon", ""}, "--epsilon needs a positive number, not ''"},
    {{"--boxes", ""}, "--boxes needs a file name"},
    {{"--png"}, "--png needs a value"},
    {{"--png", "-"}, "--png needs a file: a picture does not go to standard output"},
    {{"--image-png", "-"}, "--image-png needs a file: a picture does not go to standard output"},
    {{"--eval"}, "--eval needs a value"},
    {{"--map"}, "--map needs a value"},
    {{"--map", ""}, "--map needs a file name"},
    {{"--latex-dir", ""}, "--latex-dir needs a folder name"},
    {{"--summary-json", "-"},
     "--summary-json needs a file: standard output holds the summary line"},
    {{"--explain", "1"}, "--explain needs two values, X and Y"},
    {{"--explain", "1,5", "0"}, "X of --explain \"1,5\" is not a number"},
    {{"--explain", "0", "inf"}, "Y of --explain \"inf\" is not a finite number"},
    {{"--explain", "0", "0", "--eval", "x"}, "--explain needs a run: --eval paves nothing"},
    {{"--boxes", "-", "--explain", "0", "0"},
     "--explain takes standard output: --boxes needs a file"},
};

TEST(parse_options, refuses_bad_command_lines) {
    for (const bad_case &c : bad_cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        try {
            parse_options(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const usage_error &e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(run_cli, gives_status_2_and_a_hint_on_bad_usage) {
    for (const bad_case &c : bad_cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::ostringstream out, err;
        // The same rows as above, now through the whole program: nothing may reach standard
        // output, and the error text must match in full, hint included.
        EXPECT_EQ(run_cli(c.args, {out, err}), exit_usage);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(),
                  std::string("vantrelo-cli: ") + c.message + "\nTry 'vantrelo-cli --help'.\n");
    }
}

struct eval_result {
    int status;
    std::string out, err;
};

// Runs the program within the test process; the streams belong to the call, so one case never sees
// the output of another.
eval_result eval(const std::vector<std::string> &args) {
    std::ostringstream out, err;
    const int status = run_cli(args, {out, err});
    return {status, out.str(), err.str()};
}

// The two bounds of an enclosure as the calculator prints them.
std::pair<double, double> bounds_of(const std::string &text) {
    std::istringstream in(text);
    double lo = 0, hi = 0;
    in >> lo >> hi;
    // Words such as "empty" can't be read as numbers and fail here, so only finite enclosures
    // should be passed in.
    EXPECT_TRUE(in) << text;
    return {lo, hi};
}

// 0,7 * 3 is 21/10, which lies between two doubles: the double literal 2.1 lies above it. Only the
// rigorous enclosure holds it; rounded to nearest, the product is one double below it.
TEST(run_cli, evaluates_a_formula_over_a_box) {
    // The comma is a decimal comma. The formula has no variables, so the one-point box adds no
    // width of its own to the enclosure.
    const std::vector<std::string> point = {"--eval", "0,7*3", "--x", "0", "0", "--y", "0", "0"};
    std::vector<std::string> rigorous = point;
    rigorous.push_back("--rigorous");
    const eval_result outward = eval(rigorous);
    EXPECT_EQ(outward.status, exit_done);
    EXPECT_EQ(outward.err, "");
    const auto [lo, hi] = bounds_of(outward.out);
    // The literal 2.1 is the double just above 21/10, so an enclosure of 21/10 must start strictly
    // below it and reach at least up to it.
    EXPECT_LT(lo, 2.1);
    EXPECT_GE(hi, 2.1);
    // Neighbouring doubles near 2.1 are about 4.4e-16 apart, so this allows a width of at most
    // four steps.
    EXPECT_LT(hi - lo, 2e-15) << "a few ulps of 2.1";
    const auto [nearest_lo, nearest_hi] = bounds_of(eval(point).out);
    // Without --rigorous nothing is widened outward, so both bounds are the same rounded product.
    EXPECT_EQ(nearest_lo, nearest_hi);
    EXPECT_LT(nearest_hi, 2.1);
}

TEST(run_cli, prints_empty_and_unbounded_enclosures_in_words) {
    const struct {
        std::vector<std::string> args;
        const char *out;
    } cases[] = {
        {{"--eval", "ln(x)", "--x", "-2", "-1", "--rigorous"}, "empty\n"},
        {{"--eval", "1/y", "--y", "0", "0", "--rigorous"}, "empty\n"},
        {{"--eval", "tan(x)", "--x", "1", "2", "--rigorous"}, "-inf inf\n"},
        {{"--eval", "x*y", "--x", "0.5", "0.5", "--y", "4", "4"}, "2 2\n"},
        {{"--eval", "1/x", "--x", "-1", "1"}, "-9.9999999999999995e+59 9.9999999999999995e+59\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const eval_result r = eval(c.args);
        EXPECT_EQ(r.status, exit_done);
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(run_cli, refuses_what_a_run_refuses_when_evaluating) {
    const struct {
        std::vector<std::string> args;
        const char *err;
    } cases[] = {
        {{"--eval", "x\xc2\xb2"},
         "vantrelo-cli: formula \"x\xc2\xb2\": unexpected character \"\xc2\xb2\" at column 2\n"},
        {{"--eval", "z+1"},
         "vantrelo-cli: formula \"z+1\": unknown variable \"z\" (the variables are x and y)\n"},
        {{"--eval", "x", "--x", "1", "abc"},
         "vantrelo-cli: upper bound of [x] \"abc\" is not a number\n"},
        {{"--eval", "x", "--y", "1", "0"},
         "vantrelo-cli: [y] is empty: its lower bound lies above its upper\n"},
        {{"--eval", "x^2", "--x", "1e200", "1e200"}, "vantrelo-cli: arithmetic fault: overflow\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const eval_result r = eval(c.args);
        // These command lines are well formed and fail only when the formula or its box is used,
        // so the status is exit_failed and not exit_usage, and no hint to --help follows.
        EXPECT_EQ(r.status, exit_failed);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(run_cli, shows_the_help_without_running) {
    std::ostringstream out, err;
    // --help takes effect even though it comes after another option, and the status is that of a
    // successful run.
    EXPECT_EQ(run_cli({"--boxes", "never.csv", "--help"}, {out, err}), exit_done);
    EXPECT_EQ(out.str(), usage_text);
    EXPECT_EQ(err.str(), "");
}

} // namespace

} // namespace vantrelo
