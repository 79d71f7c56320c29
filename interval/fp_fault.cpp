#include "interval/fp_fault.h"

#include <cfenv>

#if defined(__x86_64__) && defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace vantrelo {

namespace {

constexpr int watched_flags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

const char *fault_name(fault_kind kind) {
    switch (kind) {
    case fault_kind::division_by_zero:
        return "division by zero";
    case fault_kind::overflow:
        return "overflow";
    case fault_kind::invalid_operation:
        return "invalid operation";
    }
    return "arithmetic fault";
}

} // namespace

arithmetic_fault::arithmetic_fault(fault_kind kind)
    : std::runtime_error(fault_name(kind)), kind_(kind) {}

// Clearing is far slower than testing, and the flags are rarely raised.
fp_fault_scope::fp_fault_scope() {
    if (raised_fp_faults() != 0) {
        std::feclearexcept(watched_flags);
    }
}

// On x86-64 the double operations of the program and of the C library's double functions run on
// SSE, whose flags sit in MXCSR at the bits that FE_* name. fetestexcept also reads the x87 status
// word, which costs as much again: the only x87 arithmetic here, the plot frame's long double
// pixel mapping, works on finite values within its range and raises none of these faults.
int raised_fp_faults() {
#if defined(__x86_64__) && defined(__SSE2__)
    static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08);
    return static_cast<int>(_mm_getcsr()) & watched_flags;
#else
    return std::fetestexcept(watched_flags);
#endif
}

void raise_fp_faults(int faults) {
    if (faults != 0)
        std::feraiseexcept(faults & watched_flags);
}

void check_fp_faults() { throw_fp_faults(raised_fp_faults()); }

void throw_fp_faults(int raised) {
    if (raised & FE_DIVBYZERO) {
        throw arithmetic_fault(fault_kind::division_by_zero);
    }
    if (raised & FE_OVERFLOW) {
        throw arithmetic_fault(fault_kind::overflow);
    }
    if (raised & FE_INVALID) {
        throw arithmetic_fault(fault_kind::invalid_operation);
    }
}

} // namespace vantrelo
