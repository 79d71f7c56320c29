#include "paving/staged_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vantrelo {

namespace {

std::runtime_error file_error(const std::string &path, int error) {
    return std::runtime_error("cannot write " + path + ": " + std::strerror(error));
}

// mkstemp makes the file readable by its owner only; a finished file gets the usual mode.
mode_t default_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// "dir/.name.XXXXXX" next to "dir/name", so that the rename stays within one file system.
std::string temporary_template(const std::string &final_path) {
    const auto slash = final_path.rfind('/');
    const auto name_start = slash == std::string::npos ? 0 : slash + 1;
    return final_path.substr(0, name_start) + "." + final_path.substr(name_start) + ".XXXXXX";
}

} // namespace

staged_file::staged_file(std::string final_path) : final_path_(std::move(final_path)) {
    std::string name = temporary_template(final_path_);
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) {
        throw file_error(final_path_, errno);
    }
    temporary_path_ = buffer.data();
    const int chmod_result = fchmod(fd, default_file_mode());
    const int chmod_error = errno;
    close(fd);
    if (chmod_result != 0) {
        std::remove(temporary_path_.c_str());
        throw file_error(final_path_, chmod_error);
    }
}

staged_file::~staged_file() {
    if (!committed_) {
        std::remove(temporary_path_.c_str());
    }
}

void staged_file::commit() {
    if (std::rename(temporary_path_.c_str(), final_path_.c_str()) != 0) {
        throw file_error(final_path_, errno);
    }
    committed_ = true;
}

} // namespace vantrelo
