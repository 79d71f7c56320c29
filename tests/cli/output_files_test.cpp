/*
 * Checks how results reach the disk: the text of numbers, the staging of a file until its commit,
 * the search for where a path leads, and the boxes table. Most tests work in a temp_dir of their
 * own and follow one path: a staged_file is built on an output path, content goes to its
 * temporary_path(), and commit() puts it in place. The inner braces matter, because leaving them
 * destroys the staged_file, and the checks after them look at what is left behind. Tables of cases
 * drive the larger tests, with "@" in their texts standing for the folder's path.
 */
#include "cli/boxes_csv.h"
#include "fifo_reader.h"
#include "paving/staged_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

namespace vantrelo {

namespace {

// A file that cannot be opened reads as "", just like an empty one, so a check against "" does not
// prove that the file exists.
std::string content_of(const std::string &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(exact_number_text, reads_as_printf_17g) {
    // The %g form drops trailing zeros, so 0.5 stays short while 0.1 shows the 17 digits of its
    // nearest double. It turns to an exponent below 1e-4 or from 1e17 on, which is why 1e-5 and
    // the 18-digit integer are written with one.
    const std::pair<double, const char *> cases[] = {
        {0.0, "0"},
        {-1.0, "-1"},
        {0.5, "0.5"},
        {0.1, "0.10000000000000001"},
        {-0.2, "-0.20000000000000001"},
        {1e-5, "1.0000000000000001e-05"},
        {1e22, "1e+22"},
        {123456789012345678.0, "1.2345678901234568e+17"},
    };
    for (const auto &[value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(exact_number_text(value), text);
    }
}

TEST(exact_number_text, agrees_with_printf_and_gives_back_the_double) {
    // The fixed seed gives the same 2000 values in each run, so a failure can be repeated.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 2000; ++i) {
        // The factor stays between 2^-300 and 2^300, about 2e90, so the values neither overflow
        // nor become subnormal.
        const double value = std::ldexp(mantissa(random), exponent(random));
        // The longest %.17g text has 24 characters (sign, digit, point, 16 digits, "e-308") and a
        // terminating zero, so 40 bytes hold it uncut.
        char expected[40];
        std::snprintf(expected, sizeof expected, "%.17g", value);
        const std::string text = exact_number_text(value);
        ASSERT_EQ(text, expected);
        // An exact comparison is right here: 17 significant digits are enough to tell any double
        // from its neighbours.
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value);
    }
}

TEST(staged_file, shows_nothing_under_the_final_name_until_committed) {
    const temp_dir dir;
    const std::string final_path = dir.file("boxes.csv");
    {
        staged_file file(final_path);
        // The one entry is the temporary file, which exists from construction on under a name
        // other than the final one.
        EXPECT_EQ(dir.names().size(), 1u);
        EXPECT_EQ(dir.names().count("boxes.csv"), 0u);
        // The unnamed stream closes at the end of the statement, so "half" is in the file before
        // the staged_file goes out of scope.
        std::ofstream(file.temporary_path()) << "half";
    }
    // Without a commit the destructor removes the temporary file, and the final name has not come
    // into being.
    EXPECT_TRUE(dir.names().empty());
}

TEST(staged_file, commit_gives_the_content_the_usual_mode) {
    const temp_dir dir;
    // The umask belongs to the whole process, so it is set before the file is staged and put back
    // afterwards. With 022, a new file asked for as 0666 gets 0644, the mode expected below.
    const mode_t previous_mask = umask(022);
    {
        staged_file file(dir.file("picture.png"));
        std::ofstream(file.temporary_path()) << "whole";
        file.commit();
    }
    // Restored ahead of the assertions, since a failing ASSERT leaves the test at once.
    umask(previous_mask);
    EXPECT_EQ(dir.names(), std::set<std::string>{"picture.png"});
    EXPECT_EQ(content_of(dir.file("picture.png")), "whole");
    struct stat status {};
    ASSERT_EQ(stat(dir.file("picture.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// Follows links, as stat does. A path that cannot be read records a failure and gives a zeroed
// status, so the caller goes on with zeros.
struct stat status_of(const std::string &path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status;
}

// Opening truncates a file that exists but keeps its inode and mode. The stream closes within the
// statement, so the next line finds the whole text.
void write_text(const std::string &path, const std::string &text) { std::ofstream(path) << text; }

TEST(staged_file, replacing_a_file_keeps_its_mode) {
    const mode_t previous_mask = umask(022);
    // With the umask at 022, a file made anew would come out as 0644. None of these modes equals
    // that, so a mode that was not carried over shows up.
    for (const mode_t mode : {0600, 0640, 0755, 0444, 0666}) {
        SCOPED_TRACE(mode);
        const temp_dir dir;
        const std::string path = dir.file("boxes.csv");
        write_text(path, "old");
        // chmod is not subject to the umask, so 0666 is set exactly, where creating the file with
        // that mode would give 0644.
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        {
            staged_file file(path);
            write_text(file.temporary_path(), "new");
            // Looked at before the commit, while the new content already lies in the temporary
            // file. The mask 07777 also takes in the setuid, setgid and sticky bits.
            EXPECT_EQ(status_of(file.temporary_path()).st_mode & 07777, mode)
                << "the content is never readable by more than the file was";
            file.commit();
        }
        EXPECT_EQ(content_of(path), "new");
        EXPECT_EQ(status_of(path).st_mode & 07777, mode);
    }
    umask(previous_mask);
}

// The file holds old_content, new_content is then staged over it through write(), and untouched
// says whether the inode must stay the same.
struct rewrite_case {
    const char *why;
    std::string old_content;
    std::string new_content;
    bool untouched;
};

// Content written from memory replaces a file that holds anything else, whole; a file that holds
// it already keeps its inode, and no temporary file is left either way.
TEST(staged_file, write_leaves_a_file_that_holds_the_content_untouched) {
    // Large enough that comparing just the first blocks would not do. In the last case substr(1)
    // drops one 'a' and "b" brings the length back to 200000, so the two texts differ in their
    // final byte alone.
    const std::string large(200000, 'a');
    const rewrite_case cases[] = {
        {"same content", "\\begin{document}\n", "\\begin{document}\n", true},
        {"both empty", "", "", true},
        {"longer file", "\\begin{document}\n% more", "\\begin{document}\n", false},
        {"shorter file", "\\begin", "\\begin{document}\n", false},
        {"same size, another byte", "abc", "abd", false},
        {"same large content", large, large, true},
        {"large, another last byte", large, large.substr(1) + "b", false},
    };
    for (const rewrite_case &c : cases) {
        SCOPED_TRACE(c.why);
        const temp_dir dir;
        const std::string path = dir.file("f1.tex");
        write_text(path, c.old_content);
        // The inode number tells a replaced file from an untouched one. While the temporary file
        // exists the old file still holds its number, so the replacement cannot get the same one.
        const ino_t before = status_of(path).st_ino;
        {
            staged_file file(path);
            file.write(c.new_content);
            file.commit();
        }
        EXPECT_EQ(content_of(path), c.new_content);
        EXPECT_EQ(status_of(path).st_ino == before, c.untouched);
        EXPECT_EQ(dir.names(), std::set<std::string>{"f1.tex"});
    }
}

// Links made in a folder, as (link, what it names); the folder's own path stands for "@" in what
// it names.
using link_list = std::vector<std::pair<std::string, std::string>>;

// The text with the folder's path for every "@".
std::string with_folder(std::string text, const temp_dir &dir) {
    // The search begins again at the front after each replacement, so the folder's path must not
    // contain "@" itself, or the loop would not end. With the folder /tmp/d, "@/far/new.csv"
    // becomes "/tmp/d/far/new.csv".
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@')) {
        text.replace(at, 1, dir.path().string());
    }
    return text;
}

// The target is stored as text and not looked up, so links that dangle or form a loop can be made
// in any order. The folder that is to hold the link must exist already.
void make_links(const temp_dir &dir, const link_list &links) {
    for (const auto &[link, names] : links) {
        std::filesystem::create_symlink(with_folder(names, dir), dir.path() / link);
    }
}

struct link_case {
    const char *name;
    link_list links;
    std::string output;
    // Where the content lands, relative to the folder.
    std::string lands_in;
    // If true, the test puts "old" there with mode 0600 before staging, and that mode must
    // survive. Otherwise the landing file is new.
    bool lands_in_existing_file;
};

// A relative target counts from the folder of the link that holds it. In "chain", out.csv leads to
// sub/next, whose "../far/real.csv" starts from sub and so ends at far/real.csv; counted from the
// folder of out.csv it would leave the test's folder.
const link_case link_cases[] = {
    {"relative", {{"out.csv", "real.csv"}}, "out.csv", "real.csv", true},
    {"relative from the link's folder",
     {{"sub/out.csv", "real.csv"}},
     "sub/out.csv",
     "sub/real.csv",
     true},
    {"chain",
     {{"out.csv", "sub/next"}, {"sub/next", "../far/real.csv"}},
     "out.csv",
     "far/real.csv",
     true},
    {"absolute", {{"out.csv", "@/far/real.csv"}}, "out.csv", "far/real.csv", true},
    {"dangling", {{"out.csv", "far/new.csv"}}, "out.csv", "far/new.csv", false},
    {"dangling chain",
     {{"out.csv", "sub/next"}, {"sub/next", "@/far/new.csv"}},
     "out.csv",
     "far/new.csv",
     false},
    {"through a linked folder", {{"linked", "far"}}, "linked/real.csv", "far/real.csv", true},
};

TEST(staged_file, follows_links_to_the_file_they_name_and_leaves_them_links) {
    for (const link_case &c : link_cases) {
        SCOPED_TRACE(c.name);
        const temp_dir dir;
        std::filesystem::create_directories(dir.path() / "sub");
        std::filesystem::create_directories(dir.path() / "far");
        if (c.lands_in_existing_file) {
            write_text(dir.file(c.lands_in), "old");
            ASSERT_EQ(chmod(dir.file(c.lands_in).c_str(), 0600), 0);
        }
        make_links(dir, c.links);
        const std::filesystem::path landing = std::filesystem::path(dir.file(c.lands_in));
        {
            staged_file file(dir.file(c.output));
            // A rename works only within one file system, so the temporary file has to lie in the
            // folder where the links end, which may be another than the folder of the output path.
            const std::set<std::string> staged = hidden_names(landing.parent_path());
            ASSERT_EQ(staged.size(), 1u) << "staged next to the file the links lead to";
            // Appended in place: GCC 12 at -O3 takes operator+'s temporaries for overlapping
            // copies.
            std::string prefix = ".";
            // For far/real.csv this gives ".real.csv.", the start of the temporary name: it is
            // built from the landing file, not from the link.
            prefix.append(landing.filename().string()).append(".");
            EXPECT_TRUE(staged.begin()->starts_with(prefix));
            write_text(file.temporary_path(), "new");
            file.commit();
        }
        EXPECT_EQ(content_of(landing), "new");
        // 0600 comes from the file that was replaced; 0644 is what a new file gets under a umask
        // of 022.
        EXPECT_EQ(status_of(landing).st_mode & 0777, c.lands_in_existing_file ? 0600u : 0644u);
        // symlink_status does not follow links, so a landing path that had itself become a link
        // would fail here.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(landing)));
        for (const auto &[link, names] : c.links) {
            // Compares the stored text of each link in the chain. Had the commit renamed over a
            // link, read_symlink would throw on the regular file in its place.
            EXPECT_EQ(std::filesystem::read_symlink(dir.path() / link), with_folder(names, dir));
        }
        // The empty name stands for the test's folder itself, so the link's folder is searched as
        // well as the landing folder.
        for (const char *folder : {"", "sub", "far"}) {
            EXPECT_TRUE(hidden_names(dir.path() / folder).empty()) << folder;
        }
    }
}

// One bad path and its two reports: message is the full text of output_path_error, while error is
// the errno value from which the text of staged_file follows.
struct refused_path_case {
    const char *name;
    link_list links;
    std::string output;
    std::string message;
    int error;
};

// The last case links to /dev/null to get something that is no folder, so no extra file is needed
// and the folder holds just the links of the case.
const refused_path_case refused_path_cases[] = {
    {"loop", {{"a", "b"}, {"b", "a"}}, "a", "Too many levels of symbolic links", ELOOP},
    {"missing folder", {}, "missing/x.csv", "folder @/missing does not exist", ENOENT},
    {"link into a missing folder",
     {{"a", "gone/x.csv"}},
     "a",
     "folder @/gone does not exist",
     ENOENT},
    {"slash at the end", {}, "out/", "names a folder, not a file", EISDIR},
    {"a file as a folder", {{"a", "/dev/null"}}, "a/x.csv", "Not a directory", ENOTDIR},
};

TEST(find_output_target, says_what_is_wrong_with_a_path) {
    for (const refused_path_case &c : refused_path_cases) {
        SCOPED_TRACE(c.name);
        const temp_dir dir;
        make_links(dir, c.links);
        const std::string path = dir.file(c.output);
        try {
            find_output_target(path);
            ADD_FAILURE() << "accepted";
        } catch (const output_path_error &e) {
            EXPECT_EQ(std::string(e.what()), with_folder(c.message, dir));
            EXPECT_EQ(e.error(), c.error);
        }
        try {
            staged_file file(path);
            ADD_FAILURE() << "staged";
        } catch (const std::runtime_error &e) {
            // staged_file names the path as it was given and adds the system's text for the errno.
            // For "missing/x.csv" that is "No such file or directory", where find_output_target
            // speaks of the folder.
            EXPECT_EQ(std::string(e.what()),
                      "cannot write " + path + ": " + std::strerror(c.error));
        }
        // As many entries as links were made: neither attempt has left a file behind.
        EXPECT_EQ(dir.names().size(), c.links.size());
    }
}

TEST(find_output_target, knows_one_file_by_any_of_its_paths) {
    const temp_dir dir;
    write_text(dir.file("real.csv"), "");
    std::filesystem::create_directory(dir.path() / "sub");
    std::filesystem::create_symlink("real.csv", dir.path() / "link.csv");
    std::filesystem::create_symlink("../new.csv", dir.path() / "sub/new-link.csv");
    // The paths in a row name one file, and different rows name different files. new.csv and
    // sub/other.csv are not created, so their identity cannot rest on an inode of their own.
    const std::vector<std::vector<std::string>> same_files = {
        {"real.csv", "./real.csv", "sub/../real.csv", "link.csv"},
        {"new.csv", "./new.csv", "sub/new-link.csv"},
        {"sub/other.csv", "sub/./other.csv"},
    };
    std::vector<output_target::identity> identities;
    for (const std::vector<std::string> &paths : same_files) {
        const output_target::identity first = find_output_target(dir.file(paths[0])).same_as;
        for (const std::string &path : paths) {
            // The first path is looked up a second time here, so two lookups of the same path must
            // agree as well.
            EXPECT_EQ(find_output_target(dir.file(path)).same_as, first) << path;
        }
        // Holds one identity for each row before this one, so each pair of rows is compared once:
        // 0 + 1 + 2 comparisons for the three rows.
        for (const output_target::identity &other : identities) {
            EXPECT_FALSE(other == first) << paths[0];
        }
        identities.push_back(first);
    }
}

// A socket listening at a path, which keeps what its first client writes.
class socket_reader {
  public:
    // The socket is bound and listening before the constructor returns, so a client may connect at
    // once, even if the thread has not reached accept yet.
    explicit socket_reader(const std::string &path) {
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed and the last byte is left alone, so the path stays terminated. A
        // path longer than sun_path is cut, so the folder's path has to be short.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(listener_, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 1), 0);
        thread_ = std::thread([this] {
            const int client = accept(listener_, nullptr, nullptr);
            char buffer[4096];
            // Reads until the client closes (0) or an error (-1). If accept failed, the loop body
            // does not run and received_ stays empty.
            for (ssize_t size; client >= 0 && (size = read(client, buffer, sizeof buffer)) > 0;) {
                received_.append(buffer, static_cast<std::size_t>(size));
            }
            if (client >= 0) {
                close(client);
            }
        });
    }
    // The thread holds this object's address, so the object must stay where it is; deleting the
    // copies rules out moves too.
    socket_reader(const socket_reader &) = delete;
    socket_reader &operator=(const socket_reader &) = delete;
    // Joins the thread if nobody asked for the content, since destroying a joinable std::thread
    // ends the program.
    ~socket_reader() { received(); }

    // Lets a listener that no client came to go.
    const std::string &received() {
        // Only the first call stops the thread; later ones just return the text. Reading received_
        // needs no lock, because the thread that fills it has been joined by then.
        if (thread_.joinable()) {
            // Wakes a thread still waiting in accept, which would otherwise block the join. The
            // listener is closed after the join, so its number cannot be reused while the thread
            // may still use it.
            shutdown(listener_, SHUT_RDWR);
            thread_.join();
            close(listener_);
        }
        return received_;
    }

  private:
    int listener_ = -1;
    std::string received_;
    std::thread thread_;
};

struct node_case {
    const char *name;
    // Makes the node at the path; returns the content it received once written, or nothing
    // for a device that keeps none.
    std::function<std::function<std::string()>(const std::string &)> make;
};

// The readers are held by shared_ptr because a std::function must be copyable and socket_reader is
// not. The returned function also keeps its reader alive until the content has been asked for.
const node_case node_cases[] = {
    {"FIFO",
     [](const std::string &path) -> std::function<std::string()> {
         EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
         auto reader = std::make_shared<fifo_reader>(path);
         return [reader] { return reader->received(); };
     }},
    {"socket",
     [](const std::string &path) -> std::function<std::string()> {
         auto reader = std::make_shared<socket_reader>(path);
         return [reader] { return reader->received(); };
     }},
    {"character device like /dev/null",
     [](const std::string &path) -> std::function<std::string()> {
         // The same device numbers as /dev/null, in a node of the test's own folder. The empty
         // function returned next tells the test that there is no content to ask for.
         EXPECT_EQ(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << "needs root";
         return nullptr;
     }},
};

TEST(staged_file, writes_into_a_device_a_fifo_or_a_socket_in_place) {
    for (const node_case &c : node_cases) {
        SCOPED_TRACE(c.name);
        const temp_dir dir;
        const std::string path = dir.file("node");
        const std::function<std::string()> received = c.make(path);
        const struct stat before = status_of(path);
        // The output is given as a link to the node, so the link must be followed and must still
        // be a link afterwards.
        std::filesystem::create_symlink("node", dir.path() / "link");
        {
            staged_file file(dir.file("link"));
            EXPECT_TRUE(file.written_in_place());
            EXPECT_EQ(dir.names(), (std::set<std::string>{"link", "node"}))
                << "nothing staged beside a node";
            // A socket cannot be opened as a file, so temporary_path() must name something other
            // than the node, and the commit carries the content over.
            write_text(file.temporary_path(), "content");
            file.commit();
        }
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link"));
        const struct stat after = status_of(path);
        // S_IFMT keeps the file type bits: a rename would have left a regular file here.
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(after.st_ino, before.st_ino) << "never replaced";
        if (received) {
            // Asked for after the staged_file is gone, so that the writing end is closed and the
            // reader comes to its end.
            EXPECT_EQ(received(), "content");
        }
    }
}

TEST(staged_file, writes_into_dev_null) {
    const struct stat before = status_of("/dev/null");
    staged_file file("/dev/null");
    write_text(file.temporary_path(), "nothing kept");
    file.commit();
    const struct stat after = status_of("/dev/null");
    // Type and inode together show that the system's own node was written into and not replaced.
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(staged_file, stages_long_names_under_short_enough_temporary_names) {
    std::string accented;
    // Each "é" takes two bytes in UTF-8. With NAME_MAX at 255 the loop stops at 254 bytes, or 127
    // letters, and adding "a" below reaches 255 exactly.
    while (accented.size() + 2 <= NAME_MAX) {
        accented += "\xc3\xa9";
    }
    // The longest names leave no room for the leading dot, so they have to be shortened for the
    // temporary file; "c.csv" is the short name for comparison.
    for (const std::string &name : {std::string(NAME_MAX, 'a'), accented + "a", accented,
                                    std::string(NAME_MAX - 8, 'b'), std::string("c.csv")}) {
        SCOPED_TRACE(name.size());
        const temp_dir dir;
        {
            staged_file file(dir.file(name));
            const std::string temporary =
                std::filesystem::path(file.temporary_path()).filename().string();
            EXPECT_LE(temporary.size(), std::size_t{NAME_MAX});
            // Compares the dot and the first 10 bytes of the name, which are five whole letters of
            // the accented one. For "c.csv" append takes the 5 bytes there are.
            EXPECT_TRUE(temporary.starts_with(std::string(".").append(name, 0, 10)));
            write_text(file.temporary_path(), "long");
            file.commit();
        }
        EXPECT_EQ(dir.names(), std::set<std::string>{name});
        EXPECT_EQ(content_of(dir.file(name)), "long");
    }
}

TEST(staged_file, writes_the_content_into_a_stream_at_commit) {
    std::ostringstream stream;
    {
        staged_file file(stream, "standard output");
        std::string large;
        // Numbered lines make the parts of the text differ, so a block that is lost, doubled or
        // out of order would show.
        for (int k = 0; large.size() < 200000; ++k) {
            large += std::to_string(k) + '\n';
        }
        write_text(file.temporary_path(), large);
        EXPECT_EQ(stream.str(), "") << "nothing before the commit";
        file.commit();
        EXPECT_EQ(stream.str(), large);
    }
}

struct together_case {
    const char *name;
    // In the order given: a file in the folder, "/dev/full", "+" for a stream that takes the
    // content or "-" for one that fails.
    std::vector<std::string> outputs;
    // Made a folder after the staging, so that the rename over it fails.
    std::string made_a_folder;
    // "@" stands for the folder.
    std::string message;
    // The files that hold the new content although the commit as a whole failed; the others must
    // still hold "old".
    std::set<std::string> replaced;
};

// Outputs written in place come before the renames, whatever their position. So the full device
// fails before a.csv is touched, and in "rename" the stream, given last, is written first. Then
// a.csv is replaced, b.csv fails, and c.csv is not reached.
const together_case together_cases[] = {
    {"full device",
     {"a.csv", "/dev/full", "b.csv"},
     "",
     "cannot write /dev/full: No space left on device",
     {}},
    {"failing stream", {"a.csv", "-"}, "", "cannot write standard output", {}},
    {"rename",
     {"a.csv", "b.csv", "c.csv", "+"},
     "b.csv",
     "cannot write @/b.csv: Is a directory; already written: standard output, @/a.csv",
     {"a.csv"}},
};

TEST(commit_together, writes_in_place_first_and_names_what_was_written_before_a_failure) {
    for (const together_case &c : together_cases) {
        SCOPED_TRACE(c.name);
        const temp_dir dir;
        std::ostringstream good_stream, bad_stream;
        // A stream in this state refuses output without an errno, so the expected message ends
        // with the name and gives no reason.
        bad_stream.setstate(std::ios::badbit);
        {
            // Owns the staged files, while commit_together gets plain pointers to them. They are
            // destroyed at the closing brace, before the search for temporary files left over.
            std::vector<std::unique_ptr<staged_file>> files;
            for (const std::string &output : c.outputs) {
                if (output == "+" || output == "-") {
                    files.push_back(std::make_unique<staged_file>(
                        output == "+" ? good_stream : bad_stream, "standard output"));
                } else {
                    const std::string path = output.starts_with('/') ? output : dir.file(output);
                    // True just for files in the folder, as dir.file() changes their name.
                    // /dev/full is absolute and stays as it is, so "old" is not written to it.
                    if (path != output) {
                        write_text(path, "old");
                    }
                    files.push_back(std::make_unique<staged_file>(path));
                }
                write_text(files.back()->temporary_path(), "new");
            }
            if (!c.made_a_folder.empty()) {
                // The file has to go before a folder can take its name. The folder is made after
                // staging, so that the failure comes from the rename and not from the constructor.
                std::filesystem::remove(dir.file(c.made_a_folder));
                std::filesystem::create_directories(dir.path() / c.made_a_folder / "inside");
            }
            std::vector<staged_file *> together;
            for (const auto &file : files) {
                together.push_back(file.get());
            }
            try {
                commit_together(together);
                ADD_FAILURE() << "committed";
            } catch (const std::runtime_error &e) {
                EXPECT_EQ(std::string(e.what()), with_folder(c.message, dir));
            }
        }
        for (const std::string &output : c.outputs) {
            // The path that was made a folder has no content to compare.
            if (output.ends_with(".csv") && output != c.made_a_folder) {
                EXPECT_EQ(content_of(dir.file(output)), c.replaced.contains(output) ? "new" : "old")
                    << output;
            }
        }
        EXPECT_TRUE(hidden_names(dir.path()).empty()) << "no temporary file left";
    }
}

TEST(staged_file, names_the_file_it_cannot_write) {
    const temp_dir dir;
    const std::string path = dir.file("missing/boxes.csv");
    try {
        // The constructor itself must throw, before there is content to lose.
        staged_file file(path);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), "cannot write " + path + ": No such file or directory");
    }
}

TEST(boxes_csv, writes_a_header_and_one_row_per_box) {
    const temp_dir dir;
    staged_file file(dir.file("boxes.csv"));
    boxes_csv csv(file);
    box wide(2, true);
    wide[1] = interval(-1.0, 0.5);
    // The ends are given in reverse, and the row expected below has them in order: y_lo is -0.1
    // and y_hi is 0.1.
    wide[2] = interval(0.1, -0.1);
    box flat(2, true);
    // An interval of a single point still gets both its columns, "0.25,0.25".
    flat[1] = interval(0.25, 0.25);
    flat[2] = interval(1e-5, 2.0);
    csv.add(wide, 3);
    csv.add(flat, 0);
    // The table is closed before the commit, so that no row is still in a buffer when the file
    // gets its final name.
    csv.close();
    file.commit();
    EXPECT_EQ(content_of(dir.file("boxes.csv")),
              "x_lo,x_hi,y_lo,y_hi,degree\n"
              "-1,0.5,-0.10000000000000001,0.10000000000000001,3\n"
              "0.25,0.25,1.0000000000000001e-05,2,0\n");
}

} // namespace

} // namespace vantrelo
