// Asking for a cache line in writing before a store to it. A line that another core holds must be
// taken from it before this core may write it; asked for ahead, it comes while other work runs.
#pragma once

namespace vantrelo {

inline void prefetch_for_writing(const void *p) {
#if defined(__x86_64__) || defined(__i386__)
    // Compilers emit a prefetch for reading unless told the core has this one; every core that
    // lacks it takes it as a no-op.
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char *>(p)));
#else
    __builtin_prefetch(p, 1);
#endif
}

} // namespace vantrelo
