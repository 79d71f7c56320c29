// Map files: the inputs of a run as "key = value" lines of UTF-8 text (docs/map-files.md).
#pragma once

#include "interval/eval.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantrelo {

// The two bounds of a side of the domain, as typed: each reads as a finite number.
struct bound_texts {
    std::string lower, upper;
    friend bool operator==(const bound_texts &, const bound_texts &) = default;
};

// What a map file sets; a key the file leaves out stays empty.
struct map_file {
    std::optional<std::string> f1, f2;
    std::optional<bound_texts> x, y;
    std::optional<double> epsilon;
    std::optional<rounding_mode> mode;
    friend bool operator==(const map_file &, const map_file &) = default;
};

// A map file that cannot be read, or a map that cannot be written so as to read back the same.
// The message starts with the line ("line 3: unknown key 'foo'") when a line is at fault.
class map_file_error : public std::runtime_error {
  public:
    map_file_error(int line, const std::string &message);
    // 0 when no line of a file is at fault.
    int line() const { return line_; }

  private:
    int line_;
};

// Throws map_file_error at the first line that is not a comment, a blank line or a known key
// given once with a good value.
map_file parse_map(std::string_view text);
// The lines of a file that parse_map reads back as map, blanks around the formulas aside: keys in
// a fixed order, an absent key left out. Throws map_file_error for a value that would not read
// back (a line break in a formula, a bound that is not one number).
std::string map_text(const map_file &map);

// Throws std::runtime_error naming the path when it cannot be read, map_file_error for its lines.
map_file read_map_file(const std::string &path);
// Replaces the file whole or leaves it as it was (staged_file). Throws map_file_error before
// touching the file, std::runtime_error when it cannot be written.
void write_map_file(const map_file &map, const std::string &path);

} // namespace vantrelo
