// Arrays in cache lines of their own. The heap hands out small blocks side by side, and reuses
// the blocks freed while an array grew for whatever is allocated next, such as one thread's lists.
// An array that every thread reads at each step (a compiled program's) or that one thread writes
// at each step (its scratch space) must share no line with such data: a line written by one core
// moves to it, and every other core's next read of the line waits for it to come back.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace vantrelo {

inline constexpr std::size_t cache_line_bytes = 64;

// Whole lines, starting on one.
template <typename T> struct cache_line_allocator {
    using value_type = T;

    cache_line_allocator() = default;
    template <typename U> cache_line_allocator(const cache_line_allocator<U> &) {}

    T *allocate(std::size_t n) {
        return static_cast<T *>(::operator new (bytes(n), std::align_val_t{cache_line_bytes}));
    }
    // Unsized: clang declares the sized forms only with -fsized-deallocation.
    void deallocate(T *p, std::size_t) {
        ::operator delete (p, std::align_val_t{cache_line_bytes});
    }
    friend bool operator==(const cache_line_allocator &, const cache_line_allocator &) {
        return true;
    }

  private:
    // std::vector keeps n within max_size(), so that the product cannot overflow.
    static std::size_t bytes(std::size_t n) {
        return (n * sizeof(T) + cache_line_bytes - 1) / cache_line_bytes * cache_line_bytes;
    }
};

template <typename T> using line_vector = std::vector<T, cache_line_allocator<T>>;

} // namespace vantrelo
