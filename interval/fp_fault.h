// Floating-point faults as exceptions, without traps or signals.
//
// Interval and point arithmetic run unchecked and only leave the FPU's sticky flags behind. A
// caller that must end its event on a fault opens a scope before the arithmetic and checks after
// it:
// - the paving opens a scope for each box and checks once that box's evaluations are done;
// - the mouse probe opens a scope for each point and checks after evaluating F1 and F2 there.
// Other code leaves the flags alone.
#pragma once

#include <stdexcept>

namespace vantrelo {

enum class fault_kind { division_by_zero, overflow, invalid_operation };

// Says which fault was raised; what() is "division by zero", "overflow" or "invalid operation".
class arithmetic_fault : public std::runtime_error {
  public:
    explicit arithmetic_fault(fault_kind kind);
    fault_kind kind() const { return kind_; }

  private:
    fault_kind kind_;
};

// Clears the division-by-zero, overflow and invalid-operation flags when it opens.
class fp_fault_scope {
  public:
    fp_fault_scope();
    fp_fault_scope(const fp_fault_scope &) = delete;
    fp_fault_scope &operator=(const fp_fault_scope &) = delete;
};

// The three flags as they stand now, as a set of FE_* bits.
int raised_fp_faults();
// Raises the given flags again, as the operations that first raised them would.
void raise_fp_faults(int faults);
// Throws arithmetic_fault naming one of the given flags, if any is set.
void throw_fp_faults(int faults);

// Throws arithmetic_fault when one of the three flags is raised. With several raised, division by
// zero is named before overflow and overflow before invalid operation: the first two are what
// usually leads to the third.
void check_fp_faults();

} // namespace vantrelo
