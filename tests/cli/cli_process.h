// A program started in a working directory of its own, and what the runs of vantrelo-cli write.
// The test target defines VANTRELO_CLI, the path of the executable.
#pragma once

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vantrelo {

struct process_result {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string content_of(const std::string &path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// How a child is started besides its arguments.
struct child_setup {
    // Standard output into this path rather than into the file that wait() reads back.
    std::string stdout_path;
    // Standard output into a pipe that nobody reads.
    bool stdout_closed_pipe = false;
    // A limit on the size of every file written: a write past it fails as on a full disk.
    rlim_t file_size_limit = RLIM_INFINITY;
    // The program run, and the variables taken out of its environment.
    const char *program = VANTRELO_CLI;
    std::vector<std::string> unset_environment;
};

inline child_setup into_closed_pipe() {
    child_setup setup;
    setup.stdout_closed_pipe = true;
    return setup;
}

inline child_setup into_file(const std::string &path) {
    child_setup setup;
    setup.stdout_path = path;
    return setup;
}

inline child_setup with_size_limit(rlim_t bytes) {
    child_setup setup;
    setup.file_size_limit = bytes;
    return setup;
}

// vantrelo-cli started in a working directory; its streams go to files beside that directory,
// so that it holds only what the run wrote.
class cli_process {
  public:
    cli_process(const temp_dir &work, const std::vector<std::string> &args,
                const child_setup &setup = {}) {
        std::vector<char *> argv{const_cast<char *>(setup.program)};
        for (const std::string &arg : args) {
            argv.push_back(const_cast<char *>(arg.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char *> environment;
        for (char **variable = environ; *variable != nullptr; ++variable) {
            if (!unset_in(setup, *variable)) {
                environment.push_back(*variable);
            }
        }
        environment.push_back(nullptr);
        int pipe_ends[2] = {-1, -1};
        if (setup.stdout_closed_pipe && pipe(pipe_ends) == 0) {
            close(pipe_ends[0]);
        }
        child_ = fork();
        if (child_ == 0) {
            exec_in(work, argv, environment, setup, pipe_ends[1]);
        }
        if (pipe_ends[1] >= 0) {
            close(pipe_ends[1]);
        }
    }

    void signal(int number) const { kill(child_, number); }

    // Sends the signal and waits until the child has taken it, so that the next one is not
    // merged with it while both are pending.
    void signal_and_wait_taken(int number) const {
        signal(number);
        const unsigned long bit = 1ul << (number - 1);
        for (int tries = 0; tries < 10000; ++tries) {
            std::ifstream status("/proc/" + std::to_string(child_) + "/status");
            bool pending = false, running = false;
            for (std::string line; std::getline(status, line);) {
                if (line.starts_with("State:")) {
                    running = line.find('Z') == std::string::npos;
                } else if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) {
                    pending = pending || (std::stoul(line.substr(7), nullptr, 16) & bit) != 0;
                }
            }
            if (!running || !pending) {
                return;
            }
            usleep(1000);
        }
    }

    process_result wait() const {
        process_result result;
        int wait_status = 0;
        if (child_ > 0 && waitpid(child_, &wait_status, 0) == child_ && WIFEXITED(wait_status)) {
            result.status = WEXITSTATUS(wait_status);
        }
        result.out = content_of(streams_.file("out"));
        result.err = content_of(streams_.file("err"));
        return result;
    }

  private:
    temp_dir streams_;
    pid_t child_ = -1;

    static bool unset_in(const child_setup &setup, const char *variable) {
        const std::string_view entry(variable);
        return std::any_of(
            setup.unset_environment.begin(), setup.unset_environment.end(),
            [entry](const std::string &name) { return entry.starts_with(name + "="); });
    }

    [[noreturn]] void exec_in(const temp_dir &work, const std::vector<char *> &argv,
                              const std::vector<char *> &environment, const child_setup &setup,
                              int pipe_end) const {
        const std::string out_path =
            setup.stdout_path.empty() ? streams_.file("out") : setup.stdout_path;
        const int out = setup.stdout_closed_pipe
                            ? pipe_end
                            : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(streams_.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const rlimit size_limit{setup.file_size_limit, setup.file_size_limit};
        // Ignored, the signal of a write past the limit leaves the write to fail.
        if (out >= 0 && err >= 0 && dup2(out, STDOUT_FILENO) >= 0 &&
            dup2(err, STDERR_FILENO) >= 0 && chdir(work.path().c_str()) == 0 &&
            std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && setrlimit(RLIMIT_FSIZE, &size_limit) == 0) {
            execve(setup.program, argv.data(), environment.data());
        }
        _exit(127);
    }
};

inline process_result run_cli_in(const temp_dir &work, const std::vector<std::string> &args,
                                 const child_setup &setup = {}) {
    return cli_process(work, args, setup).wait();
}

inline const std::set<std::string> latex_files{"f1.tex",      "f2.tex",      "df1-dx1.tex",
                                               "df1-dx2.tex", "df2-dx1.tex", "df2-dx2.tex"};

// A field of the boxes file: a whole number as %.17g writes it.
inline double number_field(const std::string &field) {
    char *end = nullptr;
    const double value = std::strtod(field.c_str(), &end);
    EXPECT_TRUE(!field.empty() && *end == '\0') << "not a number: '" << field << "'";
    return value;
}

inline std::vector<std::string> split_row(const std::string &row) {
    std::vector<std::string> fields;
    std::istringstream in(row);
    for (std::string field; std::getline(in, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

// Checks every row of the boxes file against the domain and returns the rows per degree.
inline std::array<long, 5> boxes_per_degree(const std::string &path, double x_lo, double x_hi,
                                            double y_lo, double y_hi) {
    std::array<long, 5> counts{};
    std::ifstream in(path);
    std::string row;
    std::getline(in, row);
    EXPECT_EQ(row, "x_lo,x_hi,y_lo,y_hi,degree");
    while (std::getline(in, row)) {
        SCOPED_TRACE(row);
        const std::vector<std::string> fields = split_row(row);
        EXPECT_EQ(fields.size(), 5u);
        if (fields.size() != 5u) {
            continue;
        }
        const double b[4] = {number_field(fields[0]), number_field(fields[1]),
                             number_field(fields[2]), number_field(fields[3])};
        EXPECT_TRUE(x_lo <= b[0] && b[0] <= b[1] && b[1] <= x_hi);
        EXPECT_TRUE(y_lo <= b[2] && b[2] <= b[3] && b[3] <= y_hi);
        const int degree = static_cast<int>(number_field(fields[4]));
        EXPECT_TRUE(degree >= 0 && degree <= 4 && fields[4] == std::to_string(degree));
        if (degree >= 0 && degree <= 4) {
            ++counts[degree];
        }
    }
    return counts;
}

struct degree_total {
    long boxes = 0;
    long double area = 0;
};

// The boxes and their summed area for each degree of a boxes file, -1 (light grey) included.
inline std::map<int, degree_total> totals_per_degree(const std::string &path) {
    std::map<int, degree_total> totals;
    std::ifstream in(path);
    std::string row;
    std::getline(in, row);
    while (std::getline(in, row)) {
        const std::vector<std::string> f = split_row(row);
        degree_total &total = totals[std::stoi(f[4])];
        ++total.boxes;
        total.area += (std::stold(f[1]) - std::stold(f[0])) * (std::stold(f[3]) - std::stold(f[2]));
    }
    return totals;
}

// The summed area of the boxes of a boxes file.
inline double drawn_area(const std::string &path) {
    long double area = 0;
    for (const auto &[degree, total] : totals_per_degree(path)) {
        area += total.area;
    }
    return static_cast<double>(area);
}

} // namespace vantrelo
