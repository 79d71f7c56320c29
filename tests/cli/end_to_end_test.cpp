// Runs the vantrelo-cli executable in a fresh working directory.
#include "cli_process.h"
#include "deep_formulas.h"
#include "fifo_reader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vantrelo {

namespace {

// Every pixel is the frame's white or a colour of the paving.
bool only_paving_colours(const QImage &picture) {
    const QRgb palette[] = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(255, 0, 255),
                            qRgb(0, 0, 0),       qRgb(0, 128, 0), qRgb(255, 255, 0)};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y) | 0xFF000000u;
            if (std::find(std::begin(palette), std::end(palette), p) == std::end(palette)) {
                return false;
            }
        }
    }
    return true;
}

const std::vector<std::string> all_outputs{"--boxes",    "boxes.csv",   "--png",
                                           "domain.png", "--image-png", "image.png"};

// The output options first, so that a command line missing its last value stays so.
std::vector<std::string> with_outputs(const std::vector<std::string> &args) {
    std::vector<std::string> line = all_outputs;
    line.insert(line.end(), args.begin(), args.end());
    return line;
}

TEST(vantrelo_cli, paves_part_of_the_m_function_and_writes_every_output) {
    const temp_dir work;
    const process_result run =
        run_cli_in(work, with_outputs({"--example", "m", "--x", "1", "-1", "--epsilon", "0.05"}));
    ASSERT_EQ(run.status, 0) << run.err;
    std::set<std::string> expected = latex_files;
    expected.insert({"boxes.csv", "domain.png", "image.png"});
    EXPECT_EQ(work.names(), expected);

    const std::array<long, 5> counts = boxes_per_degree(work.file("boxes.csv"), -1, 1, 0, 0.2);
    const long total = counts[0] + counts[1] + counts[2] + counts[3] + counts[4];
    EXPECT_GT(total, 0);
    // The summary counts what the file holds.
    EXPECT_NE(run.out.find("yellow " + std::to_string(counts[0]) + " ("), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("; " + std::to_string(total) + " boxes in "), std::string::npos)
        << run.out;

    const QImage domain(QString::fromStdString(work.file("domain.png")));
    EXPECT_EQ(domain.size(), QSize(497, 361));
    EXPECT_TRUE(only_paving_colours(domain));
    EXPECT_NE(domain.pixel(248, 180) | 0xFF000000u, qRgb(255, 255, 255));
    const QImage image(QString::fromStdString(work.file("image.png")));
    EXPECT_EQ(image.size(), QSize(337, 265));
}

// Without its Qt module beside it, the program still paves and writes what needs no Qt; a run
// that asks for a picture, a figure or a JSON document fails before it starts, naming the module,
// and leaves none of its outputs.
TEST(vantrelo_cli, loads_its_qt_module_only_from_beside_it_and_only_if_no_one_else_may_write_it) {
    const temp_dir alone;
    const std::string program = alone.file("vantrelo-cli");
    std::filesystem::copy_file(VANTRELO_CLI, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    child_setup setup;
    setup.program = program.c_str();

    const temp_dir plain;
    const process_result paved =
        run_cli_in(plain, {"--example", "m", "--epsilon", "0.05", "--boxes", "b.csv"}, setup);
    EXPECT_EQ(paved.status, 0) << paved.err;
    EXPECT_TRUE(plain.names().contains("b.csv"));

    for (const char *output : {"--png", "--svg", "--summary-json"}) {
        SCOPED_TRACE(output);
        const temp_dir work;
        const process_result run = run_cli_in(work,
                                              {"--example", "m", "--epsilon", "0.05", "--no-latex",
                                               "--boxes", "b.csv", output, "out"},
                                              setup);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("cannot find vantrelo-cli-qt.so"), std::string::npos) << run.err;
        EXPECT_EQ(work.names(), std::set<std::string>{}) << run.err;
    }

    // A module that others may write is not loaded; the same file, once only its owner may, is.
    namespace fs = std::filesystem;
    const fs::path module = alone.path() / "vantrelo-cli-qt.so";
    fs::copy_file(fs::path(VANTRELO_CLI).parent_path() / "vantrelo-cli-qt.so", module);
    const std::vector<std::string> args = {"--example",  "m",     "--epsilon", "0.05",
                                           "--no-latex", "--png", "d.png"};
    fs::permissions(module, fs::perms::owner_read | fs::perms::owner_write |
                                fs::perms::others_read | fs::perms::others_write);
    const temp_dir refused;
    const process_result shared = run_cli_in(refused, args, setup);
    EXPECT_EQ(shared.status, 1);
    EXPECT_NE(shared.err.find("is writable by others"), std::string::npos) << shared.err;
    fs::permissions(module, fs::perms::others_write, fs::perm_options::remove);
    const temp_dir loaded;
    const process_result own = run_cli_in(loaded, args, setup);
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(loaded.names(), std::set<std::string>{"d.png"});
}

struct example_case {
    const char *name;
    double x_lo, x_hi, y_lo, y_hi;
    // The degrees whose boxes the example shows, undecided (0) included.
    std::set<int> degrees;
};

// Each example paved whole by both engines: the runs complete, write the six LaTeX files, draw
// boxes that cover the domain exactly, and write the same boxes file byte for byte.
TEST(vantrelo_cli, paves_each_example_whole_with_both_engines) {
    const example_case examples[] = {
        {"start", -1, 1, -0.1, 0.1, {0, 4}},
        {"m", -4, 4, 0, 0.2, {0, 1}},
        {"ribbon", -1, 4, 0, 0.1, {0, 1, 2}},
    };
    for (const example_case &e : examples) {
        SCOPED_TRACE(e.name);
        const temp_dir fast, reference;
        const process_result fast_run =
            run_cli_in(fast, {"--example", e.name, "--quiet", "--boxes", "boxes.csv"});
        const process_result reference_run = run_cli_in(
            reference, {"--example", e.name, "--quiet", "--reference", "--boxes", "boxes.csv"});
        ASSERT_EQ(fast_run.status, 0) << fast_run.err;
        ASSERT_EQ(reference_run.status, 0) << reference_run.err;
        std::set<std::string> expected = latex_files;
        expected.insert("boxes.csv");
        EXPECT_EQ(fast.names(), expected);

        const std::array<long, 5> counts =
            boxes_per_degree(fast.file("boxes.csv"), e.x_lo, e.x_hi, e.y_lo, e.y_hi);
        std::set<int> shown;
        for (int degree = 0; degree <= 4; ++degree) {
            if (counts[degree] > 0)
                shown.insert(degree);
        }
        EXPECT_EQ(shown, e.degrees);
        EXPECT_NEAR(drawn_area(fast.file("boxes.csv")), (e.x_hi - e.x_lo) * (e.y_hi - e.y_lo), 1e-9)
            << "no box is dropped and none drawn twice";
        EXPECT_TRUE(content_of(fast.file("boxes.csv")) == content_of(reference.file("boxes.csv")));
    }
}

TEST(vantrelo_cli, quiet_run_prints_nothing_of_its_own) {
    const temp_dir work;
    const process_result run =
        run_cli_in(work, {"--x", "0.5", "1", "--y", "0.5", "1", "--epsilon", "0.2", "--quiet"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(work.names(), latex_files);
}

struct failing_case {
    std::vector<std::string> args;
    int status;
    std::string message; // standard error after the parser's own lines
    bool latex_written;
    // What the parser writes to standard error before: the characters it skips, its error line.
    std::string parser_lines = "";
};

const std::string syntax_error = "ERREUR: syntax error\n";
const std::string stack_overflow = "ERREUR: parser stack overflow\n";

const std::string deep_sum = chain("+", 501);

// Bad formulas and bounds: each is refused with a message of its own or stops at its fault, and
// none leaves a boxes file or a picture, not even a fault in the middle of the paving.
const failing_case failing_cases[] = {
    {{"--f1", "x+"}, 1, "F1 \"x+\": syntax error at column 3", false, syntax_error},
    {{"--f1", ""}, 1, "F1 \"\": syntax error at column 1", false, syntax_error},
    {{"--f1", "2x"}, 1, "F1 \"2x\": syntax error at column 2", false, syntax_error},
    {{"--f2", "sin y"}, 1, "F2 \"sin y\": syntax error at column 5", false, " " + syntax_error},
    {{"--f2", "y;"}, 1, "F2 \"y;\": syntax error at column 3", false, syntax_error},
    {{"--f1", "x²"},
     1,
     "F1 \"x²\": unexpected character \"²\" at column 2",
     false,
     "ERREUR: unexpected character \"²\" at column 2\n"},
    {{"--f1", "1.5.2*x"}, 1, "F1 \"1.5.2*x\": syntax error at column 4", false, syntax_error},
    {{"--f2", "y*1e999"},
     1,
     "F2 \"y*1e999\": number \"1e999\" is too large at column 3",
     false,
     "ERREUR: number \"1e999\" is too large at column 3\n"},
    {{"--f2", "z*y"}, 1, "F2 \"z*y\": unknown variable \"z\" (the variables are x and y)", false},
    {{"--f1", "log*x"},
     1,
     "F1 \"log*x\": unknown variable \"log\" (the variables are x and y)",
     false},
    {{"--f1", "x" + std::string(30, 'a')},
     1,
     "F1 \"x" + std::string(30, 'a') + "\": unknown variable \"x" + std::string(18, 'a') +
         "\" (the variables are x and y)",
     false},
    {{"--f1", "x^y"}, 1, "F1 \"x^y\": exponent \"y\" is not an integer constant", false},
    {{"--f1", "x^1e400"},
     1,
     "F1 \"x^1e400\": number \"1e400\" is too large at column 3",
     false,
     "ERREUR: number \"1e400\" is too large at column 3\n"},
    {{"--f1", std::string(197, '(') + "x" + std::string(197, ')')},
     1,
     "F1 \"" + std::string(60, '(') + "...\": parser stack overflow",
     false,
     stack_overflow},
    {{"--f2", std::string(198, '-') + "y"},
     1,
     "F2 \"" + std::string(60, '-') + "...\": parser stack overflow",
     false,
     stack_overflow},
    {{"--f1", deep_sum},
     1,
     "F1 \"" + deep_sum.substr(0, 60) + "...\": nested more than 500 levels deep",
     false},
    {{"--x", "nan", "1"}, 1, "lower bound of [x] \"nan\" is not a finite number", false},
    {{"--x", "-1", "inf"}, 1, "upper bound of [x] \"inf\" is not a finite number", false},
    {{"--y", "-inf", "0"}, 1, "lower bound of [y] \"-inf\" is not a finite number", false},
    {{"--y", "0", "1e400"}, 1, "upper bound of [y] \"1e400\" is out of range", false},
    {{"--x", "-1,5", "1"}, 1, "lower bound of [x] \"-1,5\" is not a number", false},
    {{"--x", "abc", "1"}, 1, "lower bound of [x] \"abc\" is not a number", false},
    {{"--x", "0x10", "20"}, 1, "lower bound of [x] \"0x10\" is not a number", false},
    {{"--x", "0", "1xyz"}, 1, "upper bound of [x] \"1xyz\" is not a number", false},
    {{"--y", "", "1"}, 1, "lower bound of [y] is empty", false},
    {{"--y", "0", "0"}, 1, "[y] = [0, 0] has zero width", false},
    {{"--y", "0", "1e-300"}, 1, "[y] = [0, 1E-300] is too narrow to draw", false},
    {{"--y", "0", "4e-320"}, 1, "[y] = [0, 3.99995546873073E-320] is too narrow to draw", false},
    {{"--x", "-1e300", "1e300"},
     1,
     "bound 1E300 of [x] is too large to cut boxes down to width 0.001",
     false},
    {{"--x", "-1e20", "1e20"},
     1,
     "bound 1E20 of [x] is too large to cut boxes down to width 0.001",
     false},
    {{"--x", "1e15", "1.0000000001e15", "--epsilon", "0.1"},
     1,
     "bound 1.0000000001E15 of [x] is too large to cut boxes down to width 0.1",
     false},
    // Runs that would never end, or pass their memory, stop with what to change.
    {{"--x", "-1e6", "1e6", "--y", "-1e6", "1e6", "--max-memory", "4"},
     1,
     "the work list would pass 2.1 MB (of a 4.2 MB memory budget): raise epsilon or narrow the "
     "domain",
     true},
    {{"--example", "m", "--epsilon", "0.00001", "--max-seconds", "0.05"},
     1,
     "stopped after 0.05 s (--max-seconds)",
     true},
    // The Jacobian of F2 overflows only over boxes whose x starts at 0.875, which the paving
    // reaches after it has drawn some fifty boxes.
    {{"--f1", "x", "--f2", "y^2+1e-300*ln(x-0,875+1e-310)", "--x", "0", "1", "--y", "-1", "1"},
     1,
     "arithmetic fault: overflow",
     true},
};

TEST(vantrelo_cli, bad_inputs_are_named_and_leave_no_boxes_file_and_no_picture) {
    for (const failing_case &c : failing_cases) {
        SCOPED_TRACE(c.message);
        const temp_dir work;
        const process_result run = run_cli_in(work, with_outputs(c.args));
        EXPECT_EQ(run.status, c.status) << "a crash has no status";
        EXPECT_EQ(run.err, c.parser_lines + "vantrelo-cli: " + c.message + "\n");
        EXPECT_EQ(run.out, "") << "standard output holds the summary alone";
        EXPECT_EQ(work.names(), c.latex_written ? latex_files : std::set<std::string>{});
    }
}

// A script reads the summary from standard output: the characters that the parser skips go to
// standard error.
TEST(vantrelo_cli, standard_output_holds_the_summary_alone) {
    const temp_dir work;
    const process_result run =
        run_cli_in(work, {"--f1", "x + y", "--f2", "x - y", "--epsilon", "0.05"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
    EXPECT_TRUE(run.out.starts_with("red ")) << run.out;
    EXPECT_EQ(run.err, "    ");
}

TEST(vantrelo_cli, bad_usage_gives_status_2_and_runs_nothing) {
    const failing_case usage_cases[] = {
        {{"--bogus"}, 2, "unknown option '--bogus'", false},
        {{"--x", "1"}, 2, "--x needs two values", false},
        {{"--max-seconds", "0"}, 2, "--max-seconds needs a positive number, not '0'", false},
        {{"--max-memory", "lots"}, 2, "--max-memory needs a positive number, not 'lots'", false},
    };
    for (const failing_case &c : usage_cases) {
        SCOPED_TRACE(c.message);
        const temp_dir work;
        const process_result run = run_cli_in(work, with_outputs(c.args));
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err.rfind("vantrelo-cli: " + c.message, 0), 0u) << run.err;
        EXPECT_TRUE(work.names().empty());
    }
}

// Root may write anywhere: folders in the files' places make the writes fail here.
TEST(vantrelo_cli, unwritable_latex_files_are_named_and_the_run_goes_on) {
    const std::vector<std::string> args =
        with_outputs({"--example", "m", "--x", "0", "1", "--epsilon", "0.05"});
    const temp_dir clean;
    ASSERT_EQ(run_cli_in(clean, args).status, 0);
    const temp_dir work;
    std::filesystem::create_directory(work.path() / "f2.tex");
    std::filesystem::create_directory(work.path() / "df1-dx2.tex");
    const process_result run = run_cli_in(work, args);
    EXPECT_EQ(run.status, 1) << "a lost output is not a success";
    EXPECT_EQ(run.err, "vantrelo-cli: could not write f2.tex\n"
                       "vantrelo-cli: could not write df1-dx2.tex\n");
    EXPECT_NE(run.out.find(" boxes in "), std::string::npos) << "the summary of the whole run";
    std::set<std::string> expected = latex_files;
    expected.insert({"boxes.csv", "domain.png", "image.png"});
    EXPECT_EQ(work.names(), expected);
    EXPECT_EQ(content_of(work.file("boxes.csv")), content_of(clean.file("boxes.csv")));
}

struct path_check_case {
    std::vector<std::string> args;
    // Made in the working directory first: a name ending in '/' is a folder, "link>target" a
    // symbolic link.
    std::vector<std::string> made;
    std::string message;
};

void make_in(const temp_dir &work, const std::vector<std::string> &made) {
    for (const std::string &item : made) {
        const auto arrow = item.find('>');
        if (arrow != std::string::npos) {
            std::filesystem::create_symlink(item.substr(arrow + 1),
                                            work.path() / item.substr(0, arrow));
        } else {
            std::filesystem::create_directories(work.path() / item);
        }
    }
}

std::set<std::string> made_names(const std::vector<std::string> &made) {
    std::set<std::string> names;
    for (const std::string &item : made) {
        names.insert(item.substr(0, item.find_first_of(">/")));
    }
    return names;
}

std::vector<path_check_case> path_check_cases() {
    std::vector<path_check_case> cases = {
        {{"--boxes", "out"}, {"out/"}, "--boxes out: is a folder, not a file"},
        {{"--png", "."}, {}, "--png .: is a folder, not a file"},
        {{"--image-png", "sub/"}, {}, "--image-png sub/: names a folder, not a file"},
        {{"--boxes", "missing/boxes.csv"},
         {},
         "--boxes missing/boxes.csv: folder missing does not exist"},
        {{"--image-png", "link.png"},
         {"link.png>gone/i.png"},
         "--image-png link.png: folder gone does not exist"},
        {{"--boxes", "a"}, {"a>b", "b>a"}, "--boxes a: Too many levels of symbolic links"},
        {{"--png", "x.png", "--image-png", "./x.png"},
         {},
         "--image-png ./x.png: the same file as --png x.png"},
        {{"--boxes", "b.csv", "--png", "link"},
         {"link>b.csv"},
         "--png link: the same file as --boxes b.csv"},
        {{"--boxes", "sub/../b.csv", "--image-png", "b.csv"},
         {"sub/"},
         "--image-png b.csv: the same file as --boxes sub/../b.csv"},
        {{"--png", "tex-link"},
         {"tex-link>f2.tex"},
         "--png tex-link: the same file as the LaTeX file f2.tex"},
        {{"--boxes", "out.csv"},
         {"f1.tex>out.csv"},
         "--boxes out.csv: the same file as the LaTeX file f1.tex"},
        {{"--png", "-"}, {}, "--png needs a file: a picture does not go to standard output"},
    };
    for (const std::string &latex : latex_files) {
        cases.push_back({{"--boxes", "./" + latex},
                         {},
                         "--boxes ./" + latex + ": the same file as the LaTeX file " + latex});
    }
    return cases;
}

// Nothing is written, not even the LaTeX files, when an output could not be written.
TEST(vantrelo_cli, output_paths_are_checked_before_the_run) {
    for (const path_check_case &c : path_check_cases()) {
        SCOPED_TRACE(c.message);
        const temp_dir work;
        make_in(work, c.made);
        const process_result run = run_cli_in(work, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vantrelo-cli: " + c.message + "\nTry 'vantrelo-cli --help'.\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(work.names(), made_names(c.made));
    }
}

const std::vector<std::string> small_run{"--example", "m", "--x", "0", "1", "--epsilon", "0.05"};

std::vector<std::string> small_run_with(const std::vector<std::string> &args) {
    std::vector<std::string> line = args;
    line.insert(line.end(), small_run.begin(), small_run.end());
    return line;
}

// The boxes file of the small run, written to a regular file.
std::string small_run_boxes() {
    const temp_dir work;
    EXPECT_EQ(run_cli_in(work, small_run_with({"--boxes", "boxes.csv", "--quiet"})).status, 0);
    return content_of(work.file("boxes.csv"));
}

mode_t file_type(const std::string &path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & S_IFMT;
}

// A FIFO gets the content from a reader; a device, made here as a copy of /dev/null, stays one;
// a link stays a link. Outputs may share a character device.
TEST(vantrelo_cli, writes_into_fifos_and_devices_in_place) {
    const std::string expected_boxes = small_run_boxes();
    const temp_dir work;
    ASSERT_EQ(mkfifo(work.file("fifo").c_str(), 0644), 0);
    ASSERT_EQ(mknod(work.file("device").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << "needs root";
    std::filesystem::create_symlink("/dev/null", work.path() / "null-link");
    fifo_reader reader(work.file("fifo"));
    const process_result run = run_cli_in(
        work, small_run_with({"--boxes", "fifo", "--png", "device", "--image-png", "null-link"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(reader.received(), expected_boxes);
    EXPECT_EQ(file_type(work.file("fifo")), S_IFIFO);
    EXPECT_EQ(file_type(work.file("device")), S_IFCHR);
    EXPECT_EQ(file_type(work.file("null-link")), S_IFLNK);
    std::set<std::string> expected = latex_files;
    expected.insert({"fifo", "device", "null-link"});
    EXPECT_EQ(work.names(), expected);

    const temp_dir null_work;
    const process_result null_run = run_cli_in(
        null_work,
        small_run_with({"--boxes", "/dev/null", "--png", "/dev/null", "--image-png", "/dev/null"}));
    EXPECT_EQ(null_run.status, 0) << null_run.err;
    EXPECT_EQ(null_work.names(), latex_files);
    EXPECT_EQ(file_type("/dev/null"), S_IFCHR);
}

TEST(vantrelo_cli, boxes_on_standard_output_leave_it_to_them_alone) {
    const std::string expected_boxes = small_run_boxes();
    const temp_dir work;
    const process_result run = run_cli_in(work, small_run_with({"--boxes", "-"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected_boxes);
    EXPECT_TRUE(run.err.starts_with("red ") && run.err.ends_with(" s\n")) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "the summary alone";
    EXPECT_EQ(work.names(), latex_files);
}

struct failed_write_case {
    const char *name;
    std::vector<std::string> args;
    child_setup setup;
    std::string message;
};

// Standard output that cannot be written fails the run, with a message rather than a death by
// SIGPIPE; when it was to hold the boxes, the picture asked for keeps its old content.
TEST(vantrelo_cli, a_failed_write_of_standard_output_fails_the_run) {
    const std::string broken_pipe = "cannot write standard output: Broken pipe";
    const std::string full = "cannot write standard output: No space left on device";
    const failed_write_case cases[] = {
        {"summary into a closed pipe", small_run, into_closed_pipe(), broken_pipe},
        {"summary into a full device", small_run, into_file("/dev/full"), full},
        {"help into a closed pipe", {"--help"}, into_closed_pipe(), broken_pipe},
        {"boxes into a closed pipe", small_run_with({"--boxes", "-", "--png", "p.png"}),
         into_closed_pipe(), broken_pipe},
        {"boxes into a full device", small_run_with({"--boxes", "-", "--png", "p.png"}),
         into_file("/dev/full"), full},
    };
    for (const failed_write_case &c : cases) {
        SCOPED_TRACE(c.name);
        const temp_dir work;
        std::ofstream(work.file("p.png")) << "old";
        const process_result run = run_cli_in(work, c.args, c.setup);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "vantrelo-cli: " + c.message + "\n");
        EXPECT_EQ(content_of(work.file("p.png")), "old");
        EXPECT_TRUE(hidden_names(work.path()).empty());
    }
}

// A write that fails halfway, as on a full disk, leaves every output as it was and no temporary
// file. The limit lets the small LaTeX files through.
TEST(vantrelo_cli, a_full_disk_leaves_the_old_outputs_and_no_temporary_file) {
    const std::vector<std::string> start{"--epsilon", "0.05", "--quiet"};
    const failed_write_case cases[] = {
        {"boxes file past the limit",
         {"--boxes", "b.csv", "--png", "p.png", "--image-png", "i.png"},
         with_size_limit(4096),
         "cannot write b.csv"},
        {"picture past the limit",
         {"--png", "p.png", "--image-png", "i.png"},
         with_size_limit(1024),
         "cannot write p.png: File too large"},
        {"full device before the files",
         {"--boxes", "/dev/full", "--png", "p.png", "--image-png", "i.png"},
         with_size_limit(RLIM_INFINITY),
         "cannot write /dev/full: No space left on device"},
    };
    for (const failed_write_case &c : cases) {
        SCOPED_TRACE(c.name);
        const temp_dir work;
        for (const char *name : {"b.csv", "p.png", "i.png"}) {
            std::ofstream(work.file(name)) << "old";
        }
        std::vector<std::string> args = c.args;
        args.insert(args.end(), start.begin(), start.end());
        const process_result run = run_cli_in(work, args, c.setup);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.ends_with("vantrelo-cli: " + c.message + "\n")) << run.err;
        for (const char *name : {"b.csv", "p.png", "i.png"}) {
            EXPECT_EQ(content_of(work.file(name)), "old") << name;
        }
        EXPECT_TRUE(hidden_names(work.path()).empty());
    }
}

TEST(vantrelo_cli, interrupted_run_writes_no_boxes_file_and_no_picture) {
    const temp_dir work;
    // Fine enough to pave for minutes: the signal comes long before the end.
    const cli_process process(work, with_outputs({"--example", "m", "--epsilon", "1e-7"}));
    // The last LaTeX file is written after the signal handlers are set and before the paving.
    for (int tries = 0; tries < 3000 && !work.names().contains("df2-dx2.tex"); ++tries) {
        usleep(10000);
    }
    process.signal(SIGINT);
    const process_result run = process.wait();
    EXPECT_EQ(run.status, 130);
    EXPECT_EQ(run.err, "vantrelo-cli: interrupted; no boxes file or picture written\n");
    EXPECT_EQ(work.names(), latex_files);
}

struct signal_case {
    const char *name;
    std::vector<int> sent;
    // Sent while the run writes its boxes into a FIFO that is not read, with pictures staged;
    // else during a long paving.
    bool while_committing;
    int status;
    // Standard error; nothing to check when it depends on whether the run stopped before the
    // third signal came.
    const char *message;
};

const char *const stopped_message = "vantrelo-cli: interrupted; no boxes file or picture written\n";
const char *const grace_message = "vantrelo-cli: the run did not stop within 2 s; ended at once\n";
const char *const third_message = "vantrelo-cli: third signal; ended at once\n";

const signal_case signal_cases[] = {
    {"two SIGINTs during the paving", {SIGINT, SIGINT}, false, 130, stopped_message},
    {"three SIGINTs during the paving", {SIGINT, SIGINT, SIGINT}, false, 130, nullptr},
    {"one SIGTERM while committing", {SIGTERM}, true, 143, grace_message},
    {"two SIGINTs while committing", {SIGINT, SIGINT}, true, 130, grace_message},
    {"three SIGINTs while committing", {SIGINT, SIGINT, SIGINT}, true, 130, third_message},
    {"three SIGTERMs while committing", {SIGTERM, SIGTERM, SIGTERM}, true, 143, third_message},
};

// Waits until the run has started writing into the FIFO, and holds it open so that the writer
// blocks once the pipe is full.
int wait_for_writer(const std::string &fifo) {
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char first = 0;
    for (int tries = 0; tries < 60000 && read(fd, &first, 1) != 1; ++tries) {
        usleep(1000);
    }
    return fd;
}

// However many signals come, no temporary file is left and the old pictures stay.
TEST(vantrelo_cli, signals_leave_no_temporary_file) {
    for (const signal_case &c : signal_cases) {
        SCOPED_TRACE(c.name);
        const temp_dir work;
        std::ofstream(work.file("p.png")) << "old";
        std::set<std::string> expected = latex_files;
        expected.insert("p.png");
        int fifo = -1;
        std::vector<std::string> args{"--example", "m", "--png", "p.png", "--image-png", "i.png"};
        if (c.while_committing) {
            ASSERT_EQ(mkfifo(work.file("fifo").c_str(), 0644), 0);
            expected.insert("fifo");
            args.insert(args.end(), {"--epsilon", "0.005", "--boxes", "fifo"});
        } else {
            args.insert(args.end(), {"--epsilon", "0.0002", "--boxes", "b.csv"});
        }
        const cli_process process(work, args);
        if (c.while_committing) {
            fifo = wait_for_writer(work.file("fifo"));
        } else {
            for (int tries = 0; tries < 3000 && !work.names().contains("df2-dx2.tex"); ++tries) {
                usleep(10000);
            }
        }
        for (const int number : c.sent) {
            process.signal_and_wait_taken(number);
        }
        const process_result run = process.wait();
        close(fifo);
        EXPECT_EQ(run.status, c.status);
        if (c.message != nullptr) {
            EXPECT_EQ(run.err, c.message);
        }
        EXPECT_EQ(work.names(), expected);
        EXPECT_EQ(content_of(work.file("p.png")), "old");
    }
}

} // namespace

} // namespace vantrelo
