// Installs the build tree with `cmake --install` under a scratch DESTDIR, as a distribution's
// packaging does, and checks the installed tree: the files a desktop and man look for, in working
// order, and nothing from the tests, benchmarks or tools.
#include "../cli/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace vantrelo {

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the command could not be started or did not exit normally, so a check
// for 0 fails in those cases too.
struct command_result {
    int status = -1;
    std::string output;
};

// Runs a shell command; its standard error is read back with its standard output.
command_result run(const std::string &command) {
    command_result result;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char chunk[4096];
    std::size_t read = 0;
    // The pipe is drained to its end before pclose(): a command that writes more than the pipe
    // holds would otherwise block, or be cut off when the pipe closes.
    while ((read = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        result.output.append(chunk, read);
    }
    const int status = pclose(pipe);
    // pclose() gives a wait status, not an exit code. A command that calls exit(3) yields 3 here;
    // one killed by a signal yields -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// One word for the shell, whatever the path holds.
std::string quoted(const fs::path &path) {
    // Within single quotes the shell takes everything literally except the single quote itself.
    // That one closes the word, adds an escaped quote and opens the word again: it's becomes
    // 'it'\''s'.
    std::string word = "'";
    for (const char c : path.string()) {
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return word + "'";
}

// The name goes to the shell unquoted, so pass a plain command name. The shell's own lookup exits
// nonzero when it finds none.
bool have_tool(const std::string &tool) { return run("command -v " + tool).status == 0; }

// The path is relative to the prefix. The program flag decides whether the execute bits must all
// be set or all be clear.
struct installed_file {
    const char *path;
    bool program;
};

// Everything the install puts under the prefix, and nothing else.
constexpr installed_file installed_files[] = {
    {"bin/vantrelo", true},
    {"bin/vantrelo-cli", true},
    {VANTRELO_QT_MODULE_DIR "/vantrelo-cli-qt.so", false},
    {"share/applications/vantrelo.desktop", false},
    {"share/icons/hicolor/scalable/apps/vantrelo.svg", false},
    {"share/man/man1/vantrelo-cli.1.gz", false},
#ifdef VANTRELO_PYTHON_MODULE_FILE
    {"lib/python3/dist-packages/vantrelo/" VANTRELO_PYTHON_MODULE_FILE, false},
    {"lib/python3/dist-packages/vantrelo/__init__.py", false},
    {"lib/python3/dist-packages/vantrelo/__init__.pyi", false},
    {"lib/python3/dist-packages/vantrelo/plot.py", false},
    {"lib/python3/dist-packages/vantrelo/py.typed", false},
    {"lib/python3/dist-packages/vantrelo/study.py", false},
#endif
};

// Installs once for the whole suite and lets the tests share the tree, so a test must not write
// into it: the listing test would count a stray file as installed.
class InstalledTree : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        destdir_ = std::make_unique<temp_dir>();
        // DESTDIR goes in front of the prefix: /usr/bin/vantrelo lands in usr/bin/vantrelo under
        // the scratch directory. The assignment before the command holds for that command alone.
        install_ = run("DESTDIR=" + quoted(destdir_->path()) + " " + quoted(VANTRELO_CMAKE) +
                       " --install " + quoted(VANTRELO_BUILD_DIR) + " --prefix /usr");
    }
    static void TearDownTestSuite() { destdir_.reset(); }

    // A fatal failure here keeps the test body from running, so a failed install is reported with
    // its own output and not as a series of absent files.
    void SetUp() override { ASSERT_EQ(install_.status, 0) << install_.output; }

    static fs::path prefix() { return destdir_->path() / "usr"; }
    static fs::path man_page() { return prefix() / "share/man/man1/vantrelo-cli.1.gz"; }

    // Returns the unpacked roff text. A fatal assertion needs a void function, so a failed gzip is
    // recorded and the caller goes on with whatever was printed.
    static std::string man_page_source() {
        const command_result unpacked = run("gzip -dc " + quoted(man_page()));
        EXPECT_EQ(unpacked.status, 0) << unpacked.output;
        return unpacked.output;
    }

  private:
    static inline std::unique_ptr<temp_dir> destdir_;
    static inline command_result install_;
};

// Splits at the first equals sign, so Exec=a b=c gives the key Exec with the value "a b=c". Lines
// without one, such as group headers, are dropped, and a key repeated in a later group replaces
// the earlier value. A file that cannot be opened gives an empty map.
std::map<std::string, std::string> desktop_entry_keys(const fs::path &file) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            keys[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return keys;
}

// The long options that a help text names.
std::set<std::string> long_options(const std::string &help) {
    // The match is greedy and stops at the first other character: --image-png=FILE gives
    // --image-png. Repeated mentions merge in the set.
    static const std::regex option("--[a-z][a-z0-9-]*");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

// Whether a roff page names the option whole (--image-png, not just --image): roff writes every
// hyphen of it as a minus sign, so that it is not broken there.
bool names_option(const std::string &page, const std::string &option) {
    static const std::regex in_roff_hyphens("-");
    // For --image the pattern matches the text \-\-image, and the lookahead refuses a following
    // letter, digit or \-. So \-\-image\-png does not count as naming --image.
    const std::regex whole(std::regex_replace(option, in_roff_hyphens, R"(\\-)") +
                           R"((?![a-z0-9]|\\-))");
    return std::regex_search(page, whole);
}

TEST_F(InstalledTree, HoldsTheProgramsAndTheirDataAndNothingElse) {
    std::set<std::string> expected;
    for (const installed_file &file : installed_files) {
        expected.insert(fs::path("usr") / file.path);
    }
    std::set<std::string> found;
    // The walk starts at the scratch directory, one level above the prefix, so a file installed
    // outside /usr also breaks the equality. Directories themselves are not compared.
    for (const auto &entry : fs::recursive_directory_iterator(prefix().parent_path())) {
        if (!entry.is_directory()) {
            found.insert(fs::relative(entry.path(), prefix().parent_path()).string());
        }
    }
    EXPECT_EQ(found, expected);
}

TEST_F(InstalledTree, ProgramsAreExecutableByAllAndDataIsNot) {
    constexpr fs::perms executable =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    for (const installed_file &file : installed_files) {
        SCOPED_TRACE(file.path);
        const fs::perms perms = fs::status(prefix() / file.path).permissions();
        EXPECT_NE(perms & fs::perms::others_read, fs::perms::none);
        // Comparing all three bits at once rejects a partial set: mode 0755 passes for a program,
        // 0744 does not, and data needs something like 0644.
        EXPECT_EQ(perms & executable, file.program ? executable : fs::perms::none);
    }
}

TEST_F(InstalledTree, ProgramsRunFromTheirInstalledPlace) {
    for (const char *program : {"bin/vantrelo", "bin/vantrelo-cli"}) {
        SCOPED_TRACE(program);
        const command_result libraries = run("ldd " + quoted(prefix() / program));
        EXPECT_EQ(libraries.status, 0) << libraries.output;
        // ldd can exit with 0 although a library is unresolved, so its text is searched as well.
        EXPECT_EQ(libraries.output.find("not found"), std::string::npos) << libraries.output;
    }
    const command_result help = run(quoted(prefix() / "bin/vantrelo-cli") + " --help");
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_TRUE(help.output.starts_with("Usage: vantrelo-cli")) << help.output;
}

// The command line starts without Qt, and loads its module from the installed place for the
// outputs that need it.
TEST_F(InstalledTree, CommandLineFindsItsQtModuleWhereItIsInstalled) {
    // ldd lists what is linked in, directly or through other libraries, but not what a program
    // loads while running. The Qt module therefore does not show up here; the run below exercises
    // it.
    const command_result libraries = run("ldd " + quoted(prefix() / "bin/vantrelo-cli"));
    EXPECT_EQ(libraries.output.find("libQt6"), std::string::npos) << libraries.output;
    // The outputs have relative names, so the command changes to a scratch directory of its own
    // and leaves the installed tree as it was.
    const temp_dir outputs;
    const command_result paved =
        run("cd " + quoted(outputs.path()) + " && " + quoted(prefix() / "bin/vantrelo-cli") +
            " --example m --epsilon 0.05 --no-latex --png d.png --svg d.svg --summary-json s.json");
    EXPECT_EQ(paved.status, 0) << paved.output;
    // file_size() throws for a file that does not exist, which also fails the test; a file of zero
    // bytes fails the comparison.
    for (const char *file : {"d.png", "d.svg", "s.json"})
        EXPECT_GT(fs::file_size(outputs.path() / file), 0u) << file;
}

#ifdef VANTRELO_PYTHON_MODULE_FILE
// The installed package imports and paves by itself, away from the build tree.
TEST_F(InstalledTree, PythonModuleImportsFromItsInstalledPlace) {
    // One word for the shell: the script holds no single quote.
    const std::string script = "'import vantrelo; "
                               "r = vantrelo.pave(\"x^2\", \"y^2\", epsilon=0.01); "
                               "print(vantrelo.__file__, r.counts[\"green\"] > 0)'";
    // With -c, Python searches the current directory before PYTHONPATH. Starting from / keeps a
    // vantrelo directory in the test's working directory from being imported instead.
    const command_result imported =
        run("cd / && PYTHONPATH=" + quoted(prefix() / "lib/python3/dist-packages") + " " +
            quoted(VANTRELO_PYTHON_EXECUTABLE) + " -c " + script);
    EXPECT_EQ(imported.status, 0) << imported.output;
    // print() puts one space between its values, so this single prefix checks both the place of
    // the import and that the green count is above zero.
    EXPECT_TRUE(imported.output.starts_with(
        (prefix() / "lib/python3/dist-packages/vantrelo/__init__.py True").string()))
        << imported.output;
}
#endif

TEST_F(InstalledTree, DesktopEntryStartsTheInstalledProgramWithTheInstalledIcon) {
    // Not const, because operator[] inserts an empty string for an absent key. An absent Exec then
    // names the bin directory, which is not a regular file, and an absent Icon names ".svg"; both
    // fail. Exec has to be the bare program name, since arguments would become part of the path.
    auto keys = desktop_entry_keys(prefix() / "share/applications/vantrelo.desktop");
    EXPECT_TRUE(fs::is_regular_file(prefix() / "bin" / keys["Exec"])) << keys["Exec"];
    EXPECT_TRUE(fs::is_regular_file(prefix() / "share/icons/hicolor/scalable/apps" /
                                    (keys["Icon"] + ".svg")))
        << keys["Icon"];
}

TEST_F(InstalledTree, DesktopEntryIsValid) {
    if (!have_tool("desktop-file-validate")) {
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    }
    const command_result validation =
        run("desktop-file-validate " + quoted(prefix() / "share/applications/vantrelo.desktop"));
    EXPECT_EQ(validation.status, 0) << validation.output;
    // A hint is advice: Science and Education are both main categories, and the entry wants both.
    std::istringstream lines(validation.output);
    // A hint does not fail the test, but every line printed must be one: a warning fails here even
    // when the exit status is 0.
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_NE(line.find(": hint: "), std::string::npos) << line;
    }
}

TEST_F(InstalledTree, IconIsWellFormedSvg) {
    if (!have_tool("xmllint")) {
        GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
    }
    const fs::path icon = prefix() / "share/icons/hicolor/scalable/apps/vantrelo.svg";
    const command_result check = run("xmllint --noout " + quoted(icon));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "");
    // Being well formed says nothing of the document's kind, so the root element's name is checked
    // too. A prefixed name such as svg:svg would not match.
    const command_result root = run("xmllint --xpath 'name(/*)' " + quoted(icon));
    EXPECT_EQ(root.output, "svg\n");
}

TEST_F(InstalledTree, ManualPageRendersWithoutWarningsAndNamesTheVersion) {
    if (!have_tool("groff")) {
        GTEST_SKIP() << "groff is not installed (groff-base)";
    }
    // With -z groff prints no page, and -ww turns on all its warnings, so any output is a
    // complaint. The pipeline's status is groff's; gzip's own is checked by man_page_source()
    // below.
    const command_result rendered =
        run("gzip -dc " + quoted(man_page()) + " | groff -man -Tutf8 -ww -z");
    EXPECT_EQ(rendered.status, 0) << rendered.output;
    EXPECT_EQ(rendered.output, "");
    // The adjacent literals join into one string with its quotes: for a version 1.2 the page must
    // hold "Vantrelo 1.2", quotes included.
    EXPECT_NE(man_page_source().find("\"Vantrelo " VANTRELO_VERSION "\""), std::string::npos);
}

TEST_F(InstalledTree, ManualPageDescribesEveryOptionOfTheHelp) {
    const command_result help = run(quoted(prefix() / "bin/vantrelo-cli") + " --help");
    ASSERT_EQ(help.status, 0) << help.output;
    const std::set<std::string> options = long_options(help.output);
    // Guards the loop below, which would pass without checking anything if no options were found
    // in the help.
    ASSERT_TRUE(options.contains("--help")) << help.output;
    const std::string page = man_page_source();
    for (const std::string &option : options) {
        EXPECT_TRUE(names_option(page, option)) << option;
    }
}

} // namespace

} // namespace vantrelo
