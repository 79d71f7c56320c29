/*
 * Supports the fuzz targets with input decoding, a scratch folder and checks that end the process
 * on failure. Short input is no error: the reader hands out zeros, so any byte string makes a
 * usable test case.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vantrelo {

namespace {

std::filesystem::path scratch;

void remove_scratch_folder() {
    // The overload taking an error code does not throw on a file system error, which would
    // terminate the process from inside an exit handler.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

bool child_fits(int child, int position) { return child >= 0 && child < position; }

} // namespace

const std::filesystem::path &scratch_folder() {
    if (!scratch.empty())
        return scratch;
    // mkdtemp overwrites the X's in place, so it needs a writable string, and scratch takes the
    // name only afterwards.
    std::string name = (std::filesystem::temp_directory_path() / "vantrelo-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr)
        fail("cannot make a scratch folder");
    scratch = name;
    std::atexit(remove_scratch_folder);
    return scratch;
}

double byte_reader::raw_double() {
    double value = 0;
    // A short tail is left unread: with 3 bytes left this gives 0, and rest() still returns those
    // 3.
    if (size_ < sizeof value)
        return value;
    // Copied because data_ may not be aligned for a double.
    std::memcpy(&value, data_, sizeof value);
    data_ += sizeof value;
    size_ -= sizeof value;
    return value;
}

std::uint8_t byte_reader::byte() {
    if (size_ == 0)
        return 0;
    --size_;
    return *data_++;
}

std::string byte_reader::rest() const {
    return std::string(reinterpret_cast<const char *>(data_), size_);
}

void check_sequence(const node_sequence &nodes, const char *what) {
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        const Node &n = nodes[i];
        bool fits = n.index == i;
        if (is_leaf_kind(n.kind))
            fits = fits && n.left == -1 && n.right == -1;
        else if (is_unary_kind(n.kind))
            fits = fits && child_fits(n.left, i) && n.right == -1;
        else
            fits = fits && child_fits(n.left, i) && child_fits(n.right, i);
        if (!fits)
            fail(std::string(what) + ": node " + std::to_string(i) + " breaks the sequence");
    }
}

void fail(const std::string &message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

} // namespace vantrelo
