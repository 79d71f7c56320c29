#include "cli/boxes_csv.h"
#include "paving/staged_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace vantrelo {

namespace {

std::string content_of(const std::string &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(exact_number_text, reads_as_printf_17g) {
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
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    for (int i = 0; i < 2000; ++i) {
        const double value = std::ldexp(mantissa(random), exponent(random));
        char expected[40];
        std::snprintf(expected, sizeof expected, "%.17g", value);
        const std::string text = exact_number_text(value);
        ASSERT_EQ(text, expected);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value);
    }
}

TEST(staged_file, shows_nothing_under_the_final_name_until_committed) {
    const temp_dir dir;
    const std::string final_path = dir.file("boxes.csv");
    {
        staged_file file(final_path);
        EXPECT_EQ(dir.names().size(), 1u);
        EXPECT_EQ(dir.names().count("boxes.csv"), 0u);
        std::ofstream(file.temporary_path()) << "half";
    }
    EXPECT_TRUE(dir.names().empty());
}

TEST(staged_file, commit_gives_the_content_the_usual_mode) {
    const temp_dir dir;
    const mode_t previous_mask = umask(022);
    {
        staged_file file(dir.file("picture.png"));
        std::ofstream(file.temporary_path()) << "whole";
        file.commit();
    }
    umask(previous_mask);
    EXPECT_EQ(dir.names(), std::set<std::string>{"picture.png"});
    EXPECT_EQ(content_of(dir.file("picture.png")), "whole");
    struct stat status {};
    ASSERT_EQ(stat(dir.file("picture.png").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(staged_file, names_the_file_it_cannot_write) {
    const temp_dir dir;
    const std::string path = dir.file("missing/boxes.csv");
    try {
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
    wide[2] = interval(0.1, -0.1);
    box flat(2, true);
    flat[1] = interval(0.25, 0.25);
    flat[2] = interval(1e-5, 2.0);
    csv.add(wide, 3);
    csv.add(flat, 0);
    csv.close();
    file.commit();
    EXPECT_EQ(content_of(dir.file("boxes.csv")),
              "x_lo,x_hi,y_lo,y_hi,degree\n"
              "-1,0.5,-0.10000000000000001,0.10000000000000001,3\n"
              "0.25,0.25,1.0000000000000001e-05,2,0\n");
}

} // namespace

} // namespace vantrelo
