// The output paths of a command line, checked before the run writes anything.
#pragma once

#include "cli/options.h"

namespace vantrelo {

// Throws usage_error naming the option and the path when an output would be a folder, lies in
// a missing folder, or is the same file as another output or a LaTeX file, through links too,
// and when the folder of --latex-dir is missing or not a folder.
// Two outputs may share a character device: writing into /dev/null twice replaces nothing.
void check_output_paths(const cli_options &options);

} // namespace vantrelo
