#include "cli/run_cli.h"
#include "paving/staged_file.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

using namespace vantrelo;

namespace {

std::atomic<bool> stop_requested{false};
std::atomic<int> stop_signals{0};
std::atomic<int> first_stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// How long the run may take to stop after the first signal.
constexpr unsigned grace_seconds = 2;

void write_error(const char *text, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(STDERR_FILENO, text, size);
        if (written <= 0) {
            return;
        }
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Only async-signal-safe calls: the staged outputs go, the process ends with the shell's status
// for the signal.
[[noreturn]] void end_now(int signal_number, const char *why, std::size_t why_size) {
    remove_staged_files();
    write_error(why, why_size);
    _exit(128 + signal_number);
}

void on_stop_signal(int signal_number) {
    const int count = stop_signals.fetch_add(1) + 1;
    if (count == 1) {
        first_stop_signal.store(signal_number);
        stop_requested.store(true);
        alarm(grace_seconds);
    } else if (count >= 3) {
        static constexpr char why[] = "vantrelo-cli: third signal; ended at once\n";
        end_now(signal_number, why, sizeof why - 1);
    }
}

void on_grace_over(int) {
    static constexpr char why[] = "vantrelo-cli: the run did not stop within 2 s; ended at once\n";
    end_now(first_stop_signal.load(), why, sizeof why - 1);
}

// The first Ctrl-C or SIGTERM stops the paving between two boxes; a third one, or the first one
// if the run has not ended soon after, ends the process without leaving a temporary file. The
// handlers stay installed and do not interrupt one another, so that no signal is lost.
void stop_on_signals() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    for (const int blocked : {SIGINT, SIGTERM, SIGALRM}) {
        sigaddset(&action.sa_mask, blocked);
    }
    action.sa_flags = SA_RESTART;
    action.sa_handler = on_stop_signal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    action.sa_handler = on_grace_over;
    sigaction(SIGALRM, &action, nullptr);
    // A closed pipe on standard output is a write error to report, not a silent death.
    signal(SIGPIPE, SIG_IGN);
}

} // namespace

int main(int argc, char **argv) {
    stop_on_signals();
    const cli_console console{std::cout, std::cerr, isatty(STDERR_FILENO) == 1, &stop_requested};
    return run_cli({argv + 1, argv + argc}, console);
}
