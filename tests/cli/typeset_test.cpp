// Typesets the six LaTeX files of a vantrelo-cli run the way the README tells a user to:
// latex, dvips, ps2pdf.
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace vantrelo {

namespace {

// Closes a spawn's file actions whatever way the spawning ends.
class file_actions {
  public:
    file_actions() { posix_spawn_file_actions_init(&actions_); }
    file_actions(const file_actions &) = delete;
    file_actions &operator=(const file_actions &) = delete;
    ~file_actions() { posix_spawn_file_actions_destroy(&actions_); }
    posix_spawn_file_actions_t *get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
};

// Runs args[0], looked up in PATH, in the directory dir with both output streams appended to log
// and no input. Returns its exit status, or -1 when it could not start or did not exit.
int run_in(const temp_dir &dir, const std::vector<std::string> &args, const std::string &log) {
    std::vector<char *> argv;
    for (const std::string &arg : args) {
        argv.push_back(const_cast<char *>(arg.c_str()));
    }
    argv.push_back(nullptr);
    file_actions actions;
    posix_spawn_file_actions_addchdir_np(actions.get(), dir.path().c_str());
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], actions.get(), nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// The second line of a file, where the export writes the formula's text.
std::string text_line_of(const std::string &path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    return line;
}

std::string tail_of(const std::string &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 3000 ? all.substr(all.size() - 3000) : all;
}

struct typeset_case {
    const char *name;
    std::vector<std::string> args;
    std::string f1_text_line; // as f1.tex holds it: the typed characters reach the document
};

// The start-up example, whose "^" alone stopped LaTeX, and a formula with blanks and powers: "^"
// is the one character LaTeX treats specially that a formula may hold (the others are refused).
const typeset_case typeset_cases[] = {
    {"start_up_example", {"--example", "start"}, "x\\^{}2"},
    {"powers_and_blanks", {"--f1", "x^3 + y^2", "--f2", "y"}, "x\\^{}3 + y\\^{}2"},
};

// Names the case in test names and messages instead of dumping its bytes.
void PrintTo(const typeset_case &c, std::ostream *out) { *out << c.name; }

const char *const latex_files[] = {"f1", "f2", "df1-dx1", "df1-dx2", "df2-dx1", "df2-dx2"};

class typeset : public testing::TestWithParam<typeset_case> {};

TEST_P(typeset, every_latex_file_becomes_a_pdf) {
    const temp_dir work;
    const temp_dir logs;
    const std::string log = logs.file("log");
    std::vector<std::string> cli{VANTRELO_CLI, "--quiet", "--epsilon", "0.2"};
    cli.insert(cli.end(), GetParam().args.begin(), GetParam().args.end());
    ASSERT_EQ(run_in(work, cli, log), 0) << tail_of(log);
    EXPECT_EQ(text_line_of(work.file("f1.tex")), GetParam().f1_text_line);

    for (const std::string name : latex_files) {
        SCOPED_TRACE(name);
        const std::vector<std::vector<std::string>> steps{
            {"latex", "-interaction=nonstopmode", "-halt-on-error", name + ".tex"},
            {"dvips", name + ".dvi"},
            {"ps2pdf", "-dALLOWPSTRANSPARENCY", name + ".ps"},
        };
        for (const std::vector<std::string> &step : steps) {
            ASSERT_EQ(run_in(work, step, log), 0) << step[0] << " failed:\n" << tail_of(log);
        }
        const std::filesystem::path pdf = work.path() / (name + ".pdf");
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_GT(std::filesystem::file_size(pdf), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(vantrelo_cli, typeset, testing::ValuesIn(typeset_cases),
                         [](const testing::TestParamInfo<typeset_case> &info) {
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace vantrelo
