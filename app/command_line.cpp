/*
 * Looks through the arguments for a request for help or the version and returns the text to print,
 * which lets main answer without creating the window.
 */
#include "app/command_line.h"

namespace vantrelo {

const char *const window_usage_text =
    R"(Usage: vantrelo [OPTION]...
Opens Vantrelo's window: type F1(x, y), F2(x, y) and the bounds of a domain, and SIVIA paves
the domain with boxes coloured by the injectivity degree of f = (F1, F2). Each run writes
f1.tex, f2.tex and the four derivative documents into the working directory.

  --help           show this help
  --version        print the program's name and version

Qt's own options, such as -platform NAME, are passed on to Qt. vantrelo-cli paves without a
window.
)";

std::optional<std::string> early_answer(const std::vector<std::string> &args) {
    for (const std::string &arg : args) {
        if (arg == "--help" || arg == "-h")
            return window_usage_text;
        // The caller prints the answer as it stands, so the newline is added here; the help text
        // already ends in one.
        if (arg == "--version")
            return std::string("vantrelo ") + VANTRELO_VERSION + "\n";
    }
    return std::nullopt;
}

} // namespace vantrelo
