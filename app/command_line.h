// What the window program answers without opening its window.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantrelo {

extern const char *const window_usage_text;

// The help text or the "vantrelo 0.1" line when the arguments after the program's name ask for
// one (--help or -h, --version; the first of them wins), else nothing. Other arguments are Qt's.
std::optional<std::string> early_answer(const std::vector<std::string> &args);

} // namespace vantrelo
