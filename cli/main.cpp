#include "cli/run_cli.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

using namespace vantrelo;

namespace {

std::atomic<bool> stop_requested{false};

void request_stop(int) { stop_requested.store(true); }

// The first Ctrl-C stops the paving between two boxes; a second one, if the run does not get
// there soon enough, ends the process the default way.
void stop_on_signals() {
    struct sigaction action {};
    action.sa_handler = request_stop;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char **argv) {
    stop_on_signals();
    const cli_console console{std::cout, std::cerr, isatty(STDERR_FILENO) == 1, &stop_requested};
    return run_cli({argv + 1, argv + argc}, console);
}
