// vantrelo-cli without its process: the command line in, an exit status out.
#pragma once

#include <atomic>
#include <ostream>
#include <string>
#include <vector>

namespace vantrelo {

inline constexpr int exit_done = 0;
inline constexpr int exit_failed = 1;
inline constexpr int exit_usage = 2;
inline constexpr int exit_interrupted = 130;

struct cli_console {
    std::ostream &out;
    std::ostream &err;
    // Progress is shown only when the error stream is a terminal.
    bool err_is_terminal = false;
    // Set from outside (a signal) to stop the paving between two boxes.
    const std::atomic<bool> *stop = nullptr;
};

// Runs the command line given by the arguments after the program name. The boxes file and the
// pictures are written only when the run completes; the LaTeX files go to the working directory.
int run_cli(const std::vector<std::string> &args, const cli_console &console);

} // namespace vantrelo
