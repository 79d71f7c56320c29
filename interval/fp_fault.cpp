#include "interval/fp_fault.h"

#include <cfenv>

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
    if (std::fetestexcept(watched_flags) != 0) {
        std::feclearexcept(watched_flags);
    }
}

int raised_fp_faults() { return std::fetestexcept(watched_flags); }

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
