#include "interval/fp_fault.h"

#include <cfenv>

// On x86-64 every double operation, the C library's double functions among them, sets its flags
// in the SSE unit's MXCSR register: the x87 unit's are never ours. Reading that one register is
// much cheaper than fetestexcept, which reads both units, and the paving reads the flags at every
// test. feraiseexcept would raise an overflow in the x87 unit alone, so the flags are raised in
// the register too.
#if defined(__x86_64__) && defined(__SSE2_MATH__)
#include <xmmintrin.h>
#define VANTRELO_FLAGS_IN_MXCSR 1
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

#ifdef VANTRELO_FLAGS_IN_MXCSR
// The register's flag bits are the FE_* values.
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08);

namespace {
constexpr unsigned watched_bits = watched_flags;
void clear_fp_faults() { _mm_setcsr(_mm_getcsr() & ~watched_bits); }
} // namespace

int raised_fp_faults() { return static_cast<int>(_mm_getcsr() & watched_bits); }

void raise_fp_faults(int faults) {
    if ((faults & watched_flags) != 0)
        _mm_setcsr(_mm_getcsr() | (static_cast<unsigned>(faults) & watched_bits));
}
#else
namespace {
void clear_fp_faults() { std::feclearexcept(watched_flags); }
} // namespace

int raised_fp_faults() { return std::fetestexcept(watched_flags); }

void raise_fp_faults(int faults) {
    if (faults != 0)
        std::feraiseexcept(faults & watched_flags);
}
#endif

// Clearing is far slower than testing, and the flags are rarely raised.
fp_fault_scope::fp_fault_scope() {
    if (raised_fp_faults() != 0) {
        clear_fp_faults();
    }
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
