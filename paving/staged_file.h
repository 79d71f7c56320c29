// An output file that appears whole or not at all: it is written under a temporary name in the
// same directory and renamed over the final name only when everything went well.
#pragma once

#include <string>

namespace vantrelo {

class staged_file {
  public:
    // Reserves the temporary file now, so an unwritable place fails before a long run.
    // Throws std::runtime_error.
    explicit staged_file(std::string final_path);
    staged_file(const staged_file &) = delete;
    staged_file &operator=(const staged_file &) = delete;
    // Removes the temporary file unless it was committed.
    ~staged_file();

    // Where to write the content.
    const std::string &temporary_path() const { return temporary_path_; }
    const std::string &final_path() const { return final_path_; }
    // Renames the temporary file to the final name. Throws std::runtime_error.
    void commit();

  private:
    std::string final_path_;
    std::string temporary_path_;
    bool committed_ = false;
};

} // namespace vantrelo
