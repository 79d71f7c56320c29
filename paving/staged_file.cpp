#include "paving/staged_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace vantrelo {

namespace {

std::runtime_error file_error(const std::string &path, int error) {
    return std::runtime_error("cannot write " + path + ": " + std::strerror(error));
}

// The temporary names in a fixed array of C strings, so that a signal handler can read them.
// A name is published before its file is created and withdrawn after the file is gone.
struct staged_name {
    std::atomic<bool> taken{false};
    std::atomic<bool> published{false};
    char path[PATH_MAX];
};
static_assert(std::atomic<bool>::is_always_lock_free);
constexpr int staged_name_slots = 32;
staged_name staged_names[staged_name_slots];

int take_slot() {
    for (int k = 0; k < staged_name_slots; ++k) {
        bool expected = false;
        if (staged_names[k].taken.compare_exchange_strong(expected, true)) {
            return k;
        }
    }
    return -1;
}

// mkstemp makes the file readable by its owner only; a new file gets the usual mode.
mode_t default_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string random_letters() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string text(6, ' ');
    for (char &c : text) {
        c = letters[generator() % (sizeof letters - 1)];
    }
    return text;
}

// ".name." and six letters must fit in NAME_MAX: a long name is cut, at the start of a UTF-8
// character so that the temporary name stays readable.
std::string temporary_stem(const std::string &name) {
    constexpr std::size_t longest = NAME_MAX - 8;
    if (name.size() <= longest) {
        return name;
    }
    std::size_t end = longest;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

std::pair<std::string, std::string> folder_and_name(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {"", path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::string canonical_folder(const std::string &folder) {
    char resolved[PATH_MAX];
    if (realpath(folder.empty() ? "." : folder.c_str(), resolved) == nullptr) {
        const int error = errno;
        if (error == ENOENT) {
            throw output_path_error(error, "folder " + folder.substr(0, folder.size() - 1) +
                                               " does not exist");
        }
        throw output_path_error(error, folder + ": " + std::strerror(error));
    }
    return resolved;
}

output_target::kind kind_of(mode_t mode) {
    if (S_ISREG(mode)) {
        return output_target::kind::regular_file;
    }
    if (S_ISDIR(mode)) {
        return output_target::kind::directory;
    }
    return S_ISCHR(mode) ? output_target::kind::character_device : output_target::kind::other_node;
}

output_target existing_target(const std::string &file, const struct stat &status) {
    output_target target;
    target.what = kind_of(status.st_mode);
    target.file = file;
    target.same_as.device = status.st_dev;
    target.same_as.inode = status.st_ino;
    target.mode = status.st_mode;
    return target;
}

std::string link_target(const std::string &link) {
    char text[PATH_MAX];
    const ssize_t size = readlink(link.c_str(), text, sizeof text);
    if (size < 0 || size == sizeof text) {
        const int error = size < 0 ? errno : ENAMETOOLONG;
        throw output_path_error(error, link + ": " + std::strerror(error));
    }
    const std::string target(text, static_cast<std::size_t>(size));
    return target.starts_with('/') ? target : folder_and_name(link).first + target;
}

// Opens a node for writing: a socket is connected to rather than opened.
int open_node(const output_target &target) {
    if (!S_ISSOCK(target.mode)) {
        return open(target.file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (target.file.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, target.file.c_str(), target.file.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool write_all(int fd, const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Closes fd once written into; a failed write or close is an error on path, the first one named.
void close_written(int fd, bool written, const std::string &path) {
    const int write_error = errno;
    if (close(fd) != 0 || !written) {
        throw file_error(path, written ? errno : write_error);
    }
}

// Hands the content of fd to write_part, in order; false with errno set when a read fails or
// write_part returns false.
template <typename Write> bool copy_content(int fd, Write write_part) {
    char buffer[1 << 16];
    for (off_t offset = 0;;) {
        const ssize_t size = pread(fd, buffer, sizeof buffer, offset);
        if (size < 0 && errno == EINTR) {
            continue;
        }
        if (size <= 0) {
            return size == 0;
        }
        if (!write_part(buffer, static_cast<std::size_t>(size))) {
            return false;
        }
        offset += size;
    }
}

// Whether file is a regular file that holds content, byte for byte. Opened without waiting, in
// case it was swapped for a FIFO meanwhile.
bool holds(const std::string &file, std::string_view content) {
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool same = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                static_cast<std::size_t>(status.st_size) == content.size();
    std::size_t offset = 0;
    if (same) {
        same = copy_content(fd, [&](const char *data, std::size_t size) {
            const bool equal = offset + size <= content.size() &&
                               content.compare(offset, size, std::string_view(data, size)) == 0;
            offset += size;
            return equal;
        });
    }
    close(fd);
    return same && offset == content.size();
}

} // namespace

output_target find_output_target(const std::string &path) {
    if (path.ends_with('/')) {
        throw output_path_error(EISDIR, "names a folder, not a file");
    }
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return existing_target(path, status);
    }
    // A regular file is replaced where it is and a missing one created where its last link
    // points: walk the links to find that place.
    constexpr int most_links = 40;
    std::string current = path;
    for (int links = 0; links <= most_links; ++links) {
        if (lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                throw output_path_error(errno, std::strerror(errno));
            }
            const auto [folder, name] = folder_and_name(current);
            output_target target;
            target.file = current;
            target.same_as.missing_path = canonical_folder(folder) + "/" + name;
            return target;
        }
        if (!S_ISLNK(status.st_mode)) {
            return existing_target(current, status);
        }
        current = link_target(current);
    }
    throw output_path_error(ELOOP, std::strerror(ELOOP));
}

staged_file::staged_file(std::string final_path) : final_path_(std::move(final_path)) {
    try {
        target_ = find_output_target(final_path_);
    } catch (const output_path_error &e) {
        throw file_error(final_path_, e.error());
    }
    if (target_.what == output_target::kind::directory) {
        throw file_error(final_path_, EISDIR);
    }
    if (target_.written_in_place()) {
        stage_in_memory();
        return;
    }
    const auto [folder, name] = folder_and_name(target_.file);
    char resolved[PATH_MAX];
    if (realpath(folder.empty() ? "." : folder.c_str(), resolved) == nullptr) {
        throw file_error(final_path_, errno);
    }
    // Absolute names, so that the signal handler finds them whatever the working directory.
    const std::string place = std::string(resolved) + "/";
    target_.file = place + name;
    const std::string stem = place + "." + temporary_stem(name) + ".";
    if (stem.size() + 6 >= PATH_MAX) {
        throw file_error(final_path_, ENAMETOOLONG);
    }
    slot_ = take_slot();
    if (slot_ < 0) {
        throw std::runtime_error("cannot write " + final_path_ + ": too many files staged at once");
    }
    staged_name &slot = staged_names[slot_];
    const mode_t mode = target_.what == output_target::kind::regular_file ? target_.mode & 07777
                                                                          : default_file_mode();
    int fd = -1;
    while (fd < 0) {
        temporary_path_ = stem + random_letters();
        std::memcpy(slot.path, temporary_path_.c_str(), temporary_path_.size() + 1);
        slot.published.store(true);
        fd = open(slot.path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            slot.published.store(false);
            if (error != EEXIST) {
                slot.taken.store(false);
                throw file_error(final_path_, error);
            }
        }
    }
    const int chmod_result = fchmod(fd, mode);
    const int chmod_error = errno;
    if (chmod_result != 0) {
        close(fd);
        unlink(temporary_path_.c_str());
        slot.published.store(false);
        slot.taken.store(false);
        throw file_error(final_path_, chmod_error);
    }
    reserved_fd_ = fd;
}

staged_file::staged_file(std::ostream &destination, std::string name)
    : final_path_(std::move(name)), stream_(&destination) {
    stage_in_memory();
}

// A file of the process's own without a name: nothing to remove after a crash or a signal. The
// writers open it by its name under /proc like any other file.
void staged_file::stage_in_memory() {
    content_fd_ = memfd_create("vantrelo-output", MFD_CLOEXEC);
    if (content_fd_ < 0) {
        throw file_error(final_path_, errno);
    }
    temporary_path_ = "/proc/self/fd/" + std::to_string(content_fd_);
}

staged_file::~staged_file() {
    close_reserved();
    if (slot_ >= 0) {
        if (!committed_) {
            unlink(temporary_path_.c_str());
        }
        staged_names[slot_].published.store(false);
        staged_names[slot_].taken.store(false);
    }
    if (content_fd_ >= 0) {
        close(content_fd_);
    }
}

void staged_file::close_reserved() {
    if (reserved_fd_ >= 0) {
        close(reserved_fd_);
        reserved_fd_ = -1;
    }
}

// Through the descriptor that created the file: opening it again by name to truncate it would
// have ext4 write it out at its close, and the rename over an existing file writes it out again.
void staged_file::write(std::string_view content) {
    if (written_in_place()) {
        const int fd = open(temporary_path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0) {
            throw file_error(final_path_, errno);
        }
        close_written(fd, write_all(fd, content.data(), content.size()), final_path_);
        return;
    }
    const int fd = std::exchange(reserved_fd_, -1);
    if (target_.what == output_target::kind::regular_file && holds(target_.file, content)) {
        close(fd);
        unchanged_ = true;
        return;
    }
    close_written(fd, write_all(fd, content.data(), content.size()), final_path_);
}

void staged_file::write_in_place() {
    if (stream_ != nullptr) {
        errno = 0;
        const bool copied = copy_content(content_fd_, [this](const char *data, std::size_t size) {
            return static_cast<bool>(stream_->write(data, static_cast<std::streamsize>(size)));
        });
        if (!copied || !stream_->flush()) {
            // The stream may not say why; errno does when the stream sits on a file descriptor.
            throw errno == 0 ? std::runtime_error("cannot write " + final_path_)
                             : file_error(final_path_, errno);
        }
        return;
    }
    const int fd = open_node(target_);
    if (fd < 0) {
        throw file_error(final_path_, errno);
    }
    const bool copied = copy_content(content_fd_, [fd](const char *data, std::size_t size) {
        return write_all(fd, data, size);
    });
    close_written(fd, copied, final_path_);
}

void staged_file::commit() {
    close_reserved();
    if (written_in_place()) {
        write_in_place();
    } else if (unchanged_) {
        unlink(temporary_path_.c_str());
        staged_names[slot_].published.store(false);
    } else if (std::rename(temporary_path_.c_str(), target_.file.c_str()) != 0) {
        throw file_error(final_path_, errno);
    } else {
        // The name is the final file's now: no handler may remove it.
        staged_names[slot_].published.store(false);
    }
    committed_ = true;
}

void commit_together(const std::vector<staged_file *> &files) {
    std::vector<staged_file *> ordered;
    for (const bool in_place : {true, false}) {
        for (staged_file *file : files) {
            if (file->written_in_place() == in_place) {
                ordered.push_back(file);
            }
        }
    }
    std::string written;
    for (staged_file *file : ordered) {
        try {
            file->commit();
        } catch (const std::runtime_error &e) {
            throw std::runtime_error(
                written.empty() ? e.what() : e.what() + ("; already written: " + written));
        }
        written += (written.empty() ? "" : ", ") + file->final_path();
    }
}

void remove_staged_files() noexcept {
    for (staged_name &name : staged_names) {
        if (name.published.load()) {
            unlink(name.path);
        }
    }
}

} // namespace vantrelo
