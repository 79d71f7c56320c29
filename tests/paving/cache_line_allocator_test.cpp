#include "paving/cache_line_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace vantrelo {
namespace {

bool starts_a_line(const void *p) {
    return reinterpret_cast<std::uintptr_t>(p) % cache_line_bytes == 0;
}

// Every array, as it grows and for elements of any size, starts on a line and holds its whole
// last line: writing all of it touches no other allocation (AddressSanitizer tells).
template <typename T> void check_grows_on_lines() {
    line_vector<T> values;
    for (int n = 1; n <= 100; ++n) {
        values.push_back(T{});
        ASSERT_TRUE(starts_a_line(values.data())) << sizeof(T) << "-byte elements, " << n;
        const std::size_t bytes = values.capacity() * sizeof(T);
        const std::size_t whole = (bytes + cache_line_bytes - 1) / cache_line_bytes;
        std::memset(static_cast<void *>(values.data()), 0, whole * cache_line_bytes);
    }
}

struct three_words {
    std::uint64_t word[3];
};

TEST(CacheLineAllocator, ArraysTakeWholeLines) {
    check_grows_on_lines<char>();
    check_grows_on_lines<int>();
    check_grows_on_lines<three_words>();
}

} // namespace
} // namespace vantrelo
