// Asking for a cache line in writing before a store to it. A line that another core holds must be
// taken from it before this core may write it; asked for ahead, it comes while other work runs.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace vantrelo {

#if defined(__x86_64__) || defined(__i386__)

namespace detail {
// Whether the core says it has the prefetch for writing: some early 64-bit cores fault on it.
inline bool core_prefetches_for_writing() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) != 0 && (ecx & (1u << 8)) != 0;
}
inline const bool has_prefetch_for_writing = core_prefetches_for_writing();
} // namespace detail

inline void prefetch_for_writing(const void *p) {
    // Compilers emit a prefetch for reading unless built for a core known to have this one.
    if (detail::has_prefetch_for_writing)
        asm volatile("prefetchw %0" : : "m"(*static_cast<const char *>(p)));
}

#else

inline void prefetch_for_writing(const void *p) { __builtin_prefetch(p, 1); }

#endif

} // namespace vantrelo
