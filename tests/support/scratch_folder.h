// A folder of its own for each test program's LaTeX files, made on first use and removed when the
// program ends: runs write there instead of into the working directory.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace vantrelo {

inline const std::filesystem::path &scratch_folder() {
    struct folder {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vantrelo_test_" + std::to_string(::getpid()));
        folder() { std::filesystem::create_directories(path); }
        ~folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const folder made;
    return made.path;
}

} // namespace vantrelo
