// What the fuzz targets share: a scratch folder for the LaTeX files, raw
// doubles from the fuzzer's bytes and a structural check of node sequences.
#pragma once

#include "expr/expression.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace vantrelo {

// A fresh folder under the temporary directory for the LaTeX files, made on first use and removed
// when the process exits.
const std::filesystem::path &scratch_folder();

// Reads bytes from the front of a fuzzer input.
class byte_reader {
  public:
    byte_reader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    // The next 8 bytes as a double, any bit pattern (NaN and infinities included); 0 when too few
    // remain.
    double raw_double();
    // The next byte, 0 when none remains.
    std::uint8_t byte();
    // Everything not read yet.
    std::string rest() const;

  private:
    const std::uint8_t *data_;
    std::size_t size_;
};

// Aborts with a message unless every node's index is its position and every child position named
// by its kind lies below the node: the walks rely on it.
void check_sequence(const node_sequence &nodes, const char *what);

[[noreturn]] void fail(const std::string &message);

} // namespace vantrelo
