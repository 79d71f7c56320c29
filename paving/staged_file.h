// An output file that appears whole or not at all. The content is written under a temporary name
// next to the file it replaces, at the end of any chain of symbolic links, and renamed over it
// only when everything went well. A device, a FIFO or a socket cannot be replaced: its content
// waits in memory and is written into it at commit, as it is for a stream such as standard output.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace vantrelo {

// What an output path leads to once its symbolic links are followed.
struct output_target {
    enum class kind { new_file, regular_file, character_device, other_node, directory };
    kind what = kind::new_file;
    // The file that is created or replaced; for a node written in place, the path as given, which
    // the kernel follows itself (/dev/stdout's links into /proc name no file).
    std::string file;
    // Equal for two paths to the same file: device and inode of an existing one, else its folder's
    // canonical path and its name.
    struct identity {
        dev_t device = 0;
        ino_t inode = 0;
        std::string missing_path;
        bool operator==(const identity &) const = default;
    } same_as;
    // Of an existing target: a replaced file keeps its permissions, a socket is connected to.
    mode_t mode = 0;

    bool written_in_place() const {
        return what == kind::character_device || what == kind::other_node;
    }
};

// Why an output path leads to no place for a file: the message is about the path, error is the
// errno that tells the same.
class output_path_error : public std::runtime_error {
  public:
    output_path_error(int error, const std::string &message)
        : std::runtime_error(message), error_(error) {}
    int error() const { return error_; }

  private:
    int error_;
};

// Follows the links of path, relative ones from the folder of the link. Throws
// output_path_error (a missing folder, a loop of links, a path ending in a slash).
output_target find_output_target(const std::string &path);

class staged_file {
  public:
    // Reserves the temporary file now, so an unwritable place fails before a long run.
    // Throws std::runtime_error.
    explicit staged_file(std::string final_path);
    // Content for a stream, written into it at commit; name is what messages call it.
    staged_file(std::ostream &destination, std::string name);
    staged_file(const staged_file &) = delete;
    staged_file &operator=(const staged_file &) = delete;
    // Removes the temporary file unless it was committed.
    ~staged_file();

    // Where to write the content.
    const std::string &temporary_path() const { return temporary_path_; }
    const std::string &final_path() const { return final_path_; }
    bool written_in_place() const { return content_fd_ >= 0; }
    // Writes the whole content, once, for a writer that holds it in memory. A regular file that
    // already holds that content is left as it is at commit, untouched. Throws
    // std::runtime_error.
    void write(std::string_view content);
    // Renames the temporary file to the final name, or writes the content into the node or the
    // stream. Throws std::runtime_error.
    void commit();

  private:
    std::string final_path_;
    output_target target_;
    std::string temporary_path_;
    // The slot of the temporary name among those that a signal handler removes.
    int slot_ = -1;
    // The content of a file written in place.
    int content_fd_ = -1;
    // The temporary file as created, open until write() or commit.
    int reserved_fd_ = -1;
    // The final file held the content already.
    bool unchanged_ = false;
    std::ostream *stream_ = nullptr;
    bool committed_ = false;

    void stage_in_memory();
    void write_in_place();
    void close_reserved();
};

// Commits the files written in place first, since they fail most often (a closed pipe, a full
// device) and cannot be taken back, then renames the others. Throws std::runtime_error naming the
// file that failed and those already written; the files not committed keep their old content.
void commit_together(const std::vector<staged_file *> &files);

// Removes every temporary file that a staged_file holds, for a signal handler about to end the
// process: async-signal-safe.
void remove_staged_files() noexcept;

} // namespace vantrelo
