/*
 * Checks that a map survives the trip to text and back, through map_text and parse_map in memory
 * and through write_map_file and read_map_file on disk. Tables of cases drive the loops, and
 * SCOPED_TRACE names the failing case. Refusals are checked in both directions by exact message
 * and by the line number that map_file_error carries. The tests that write do so in the scratch
 * folder, and compare the raw bytes as well as the parsed map.
 */
#include "paving/map_file.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vantrelo {

namespace {

// A file that cannot be opened gives an empty string rather than an error, so it looks the same as
// an empty file.
std::string content_of(const std::filesystem::path &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets every field, so that map_text has all six keys to write. The fixed-order test spells these
// bounds, epsilon and mode out in its expected text, so change both together.
map_file full_map(std::string f1, std::string f2) {
    map_file map;
    map.f1 = std::move(f1);
    map.f2 = std::move(f2);
    map.x = bound_texts{"-4", "4"};
    map.y = bound_texts{"0", ".2"};
    map.epsilon = 0.001;
    map.mode = rounding_mode::nearest;
    return map;
}

struct round_trip_case {
    const char *name;
    map_file map;
};

std::vector<round_trip_case> round_trip_cases() {
    map_file rigorous_only;
    rigorous_only.mode = rounding_mode::rigorous;
    // The smallest positive double: written with too few digits or rounded to zero, it would be
    // refused as not positive when read back.
    rigorous_only.epsilon = 5e-324;
    map_file odd_numbers;
    // Bounds are kept as typed, so the sign in "+1" has to survive. Both pairs here run from high
    // to low, which shows that reading a map does not check their order.
    odd_numbers.x = bound_texts{"+1", "-1e-3"};
    odd_numbers.y = bound_texts{"1E300", "-0"};
    // The next double above 1. It takes 17 significant digits to write; with 15 it would read back
    // as 1.
    odd_numbers.epsilon = 1.0000000000000002;
    map_file formulas_only;
    formulas_only.f2 = "(1-y)*Sin(x)";
    return {
        {"the M function", full_map("x-y*(x*cos(x)+sin(x))", "x*sin(x)+y")},
        {"'=' and '#' in formulas", full_map("x = y # not a comment", "#x==y=")},
        {"a formula that looks like a key", full_map("f2 = x", "epsilon=1")},
        {"non-ASCII text", full_map("x²+y", "\xe2\x80\x83y\xf0\x9f\x98\x80")},
        {"comma decimals", full_map("3,5*x", "2,5e-1*y")},
        {"nothing set", map_file{}},
        {"mode and a subnormal epsilon", rigorous_only},
        {"bounds as typed", odd_numbers},
        {"one formula", formulas_only},
    };
}

// The text is parsed in memory first, so a failure there points at the format and one only in the
// later checks points at the file handling.
TEST(map_file, reads_back_what_it_writes) {
    for (const round_trip_case &c : round_trip_cases()) {
        SCOPED_TRACE(c.name);
        const std::string text = map_text(c.map);
        EXPECT_EQ(parse_map(text), c.map) << text;
        const std::filesystem::path path = scratch_folder() / "round-trip.map";
        write_map_file(c.map, path.string());
        EXPECT_EQ(content_of(path), text);
        EXPECT_EQ(read_map_file(path.string()), c.map);
    }
}

TEST(map_file, writes_one_key_a_line_in_a_fixed_order) {
    EXPECT_EQ(map_text(full_map("x^2", "y^2")), "f1 = x^2\n"
                                                "f2 = y^2\n"
                                                "x = -4 4\n"
                                                "y = 0 .2\n"
                                                "epsilon = 0.001\n"
                                                "mode = nearest\n");
}

// Comments, blank lines, blanks around keys and values, Windows line ends, a byte order mark.
TEST(map_file, reads_a_file_as_people_write_it) {
    // The indented '#' line must be skipped whole: read as a key it would be unknown, and read as
    // f2 it would make the next line a duplicate. After a value has begun, '#' belongs to the
    // value. The last line has no line end and must still count.
    const std::string text = "\xEF\xBB\xBF# The M function\r\n"
                             "\r\n"
                             "  f1=x-y*(x*cos(x)+sin(x))  \r\n"
                             "\t# f2 = nothing\n"
                             "f2 =\tx*sin(x)+y # part of F2\n"
                             "x =  -4\t 4\n"
                             "y = 0 .2\n"
                             "mode = rigorous";
    // Epsilon is not in the text, so it is left here as a new map_file has it.
    map_file expected;
    expected.f1 = "x-y*(x*cos(x)+sin(x))";
    expected.f2 = "x*sin(x)+y # part of F2";
    expected.x = bound_texts{"-4", "4"};
    expected.y = bound_texts{"0", ".2"};
    expected.mode = rounding_mode::rigorous;
    EXPECT_EQ(parse_map(text), expected);
}

// Only the outer blanks go; those around '+' stay. Fields left unset produce no line at all.
TEST(map_file, takes_the_blanks_off_a_formula_it_writes) {
    map_file map;
    map.f1 = "  x + y\t";
    EXPECT_EQ(map_text(map), "f1 = x + y\n");
}

struct bad_file_case {
    std::string text;
    int line;
    std::string message;
};

const bad_file_case bad_files[] = {
    {"f1 = x\nfoo = 1\n", 2, "line 2: unknown key 'foo'"},
    {"F1 = x", 1, "line 1: unknown key 'F1'"},
    {"# no key\n = x", 2, "line 2: unknown key ''"},
    {"f1 x", 1, "line 1: expected 'key = value', not 'f1 x'"},
    {"# c\n\nf1 = x\nf2 = y\nf1 = y", 5, "line 5: 'f1' given twice (first on line 3)"},
    {"mode = nearest\nmode = nearest", 2, "line 2: 'mode' given twice (first on line 1)"},
    {"f2 =  \t", 1, "line 1: 'f2' has no value"},
    {"x = 1", 1, "line 1: 'x' needs two numbers, lower and upper, not '1'"},
    {"y = 0 1 2", 1, "line 1: 'y' needs two numbers, lower and upper, not '0 1 2'"},
    {"\ny = 0 abc", 2, "line 2: upper bound of [y] \"abc\" is not a number"},
    {"x = nan 1", 1, "line 1: lower bound of [x] \"nan\" is not a finite number"},
    {"x = -1,5 1", 1, "line 1: lower bound of [x] \"-1,5\" is not a number"},
    {"y = 0 1e999", 1, "line 1: upper bound of [y] \"1e999\" is out of range"},
    {"epsilon = 0", 1, "line 1: 'epsilon' needs a positive number, not '0'"},
    {"epsilon = -0.1", 1, "line 1: 'epsilon' needs a positive number, not '-0.1'"},
    {"epsilon = inf", 1, "line 1: 'epsilon' needs a positive number, not 'inf'"},
    {"epsilon = 0,001", 1, "line 1: 'epsilon' needs a positive number, not '0,001'"},
    {"epsilon = 1e-3x", 1, "line 1: 'epsilon' needs a positive number, not '1e-3x'"},
    {"mode = fast", 1, "line 1: 'mode' is nearest or rigorous, not 'fast'"},
    {"mode = Rigorous", 1, "line 1: 'mode' is nearest or rigorous, not 'Rigorous'"},
    {"f1 = x\xff", 1, "line 1: not UTF-8 text"},
    {"# \xC0\xAF overlong", 1, "line 1: not UTF-8 text"},
    {"f1 = x\nf2 = \xED\xA0\x80", 2, "line 2: not UTF-8 text"},
    {"f1 = x\xE2\x82", 1, "line 1: not UTF-8 text"},
    {"f1 = \xF4\x90\x80\x80", 1, "line 1: not UTF-8 text"},
};

TEST(map_file, refuses_a_bad_line_by_its_number) {
    for (const bad_file_case &c : bad_files) {
        SCOPED_TRACE(c.text);
        try {
            parse_map(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const map_file_error &e) {
            // The std::string on the right makes this compare characters; with two C strings
            // EXPECT_EQ would compare pointers.
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.line(), c.line);
        }
    }
}

struct unwritable_case {
    const char *name;
    map_file map;
    std::string message;
};

// The size is fixed at six, so a new case needs a larger count as well as its own index.
std::vector<unwritable_case> unwritable_cases() {
    std::vector<unwritable_case> cases(6);
    cases[0] = {"line break", {}, "'f2' holds a line break"};
    // Written as it stands, this would become two lines, and the second would be read back as the
    // bounds of y.
    cases[0].map.f2 = "x\ny = 1";
    cases[1] = {"carriage return", {}, "'f1' holds a line break"};
    cases[1].map.f1 = "x\r";
    cases[2] = {"blank formula", {}, "'f1' has no value"};
    cases[2].map.f1 = " \t";
    cases[3] = {"blank in a bound", {}, "'x' needs two numbers, lower and upper, not '1 2 3'"};
    // Joined by a blank, the two bounds give "1 2 3", which is three words where a reader expects
    // two.
    cases[3].map.x = bound_texts{"1 2", "3"};
    cases[4] = {"bad bound", {}, "lower bound of [y] \"abc\" is not a number"};
    cases[4].map.y = bound_texts{"abc", "1"};
    cases[5] = {"zero epsilon", {}, "'epsilon' needs a positive number, not '0'"};
    cases[5].map.epsilon = 0.0;
    return cases;
}

// A map that would not read back is not written, and the file keeps what it held.
TEST(map_file, refuses_to_write_what_would_not_read_back) {
    const std::filesystem::path path = scratch_folder() / "kept.map";
    for (const unwritable_case &c : unwritable_cases()) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the old content is on disk
        // before the write is tried, and each case starts from the same file.
        std::ofstream(path) << "f1 = x\n";
        try {
            write_map_file(c.map, path.string());
            ADD_FAILURE() << "written";
        } catch (const map_file_error &e) {
            EXPECT_EQ(e.what(), c.message);
            // The fault lies in the map, not in a line of text, so the line is 0 and the message
            // has no "line N:" prefix.
            EXPECT_EQ(e.line(), 0);
        }
        // Fails if the writer empties the file before it has checked the map.
        EXPECT_EQ(content_of(path), "f1 = x\n");
    }
}

// The endings are the usual POSIX system messages, so the test depends on the platform's wording.
// A folder is a separate case because on such systems opening one for reading can succeed and only
// the read fails.
TEST(map_file, names_a_file_it_cannot_read) {
    const std::string missing = (scratch_folder() / "missing.map").string();
    const std::string folder = scratch_folder().string();
    const std::pair<std::string, std::string> cases[] = {
        {missing, "cannot read " + missing + ": No such file or directory"},
        {folder, "cannot read " + folder + ": Is a directory"},
    };
    for (const auto &[path, message] : cases) {
        try {
            read_map_file(path);
            ADD_FAILURE() << path;
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

} // namespace

} // namespace vantrelo
