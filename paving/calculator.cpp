/*
 * Encloses a formula over a box given as text, and writes an interval back as text. calculate
 * reads the formula, then [x], then [y], and evaluates only once all three have been accepted, so
 * of several bad texts the first in that order is the one reported.
 */
#include "paving/calculator.h"

#include "interval/fp_fault.h"
#include "paving/run_driver.h"
#include "paving/run_error.h"

#include <charconv>
#include <cmath>

namespace vantrelo {

namespace {

interval read_range(const std::string &lower, const std::string &upper, const char *name) {
    const std::string lower_field = std::string("lower bound of ") + name;
    const std::string upper_field = std::string("upper bound of ") + name;
    const double lo = read_bound(lower, lower_field.c_str());
    const double hi = read_bound(upper, upper_field.c_str());
    // Equal bounds pass: 3 and 3 give the point [3, 3].
    if (lo > hi)
        throw domain_refused(std::string(name) + " is empty: its lower bound lies above its upper");
    return interval(lo, hi);
}

// %.17g in the C locale whatever the process's locale: to_chars never reads it.
std::string bound_text(double v) {
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    // Room enough: -1.7976931348623157e+308, with its sign, point, 17 digits and five-character
    // exponent, takes 24. to_chars writes no terminator, so end.ptr gives the length.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 17);
    return std::string(text, end.ptr);
}

} // namespace

interval calculate(const std::string &formula, const std::string &x_lower,
                   const std::string &x_upper, const std::string &y_lower,
                   const std::string &y_upper, rounding_mode mode) {
    const expression e = checked_formula("formula", formula, {});
    const interval x = read_range(x_lower, x_upper, "[x]");
    const interval y = read_range(y_lower, y_upper, "[y]");
    if (mode == rounding_mode::rigorous)
        return eval_interval(e, x, y, mode);
    // Opened after the texts are read, so that it spans the evaluation alone; the check runs while
    // it is still open.
    const fp_fault_scope scope;
    const interval v = eval_interval(e, x, y, mode);
    check_fp_faults();
    return v;
}

std::string enclosure_text(const interval &v) {
    if (v.empty)
        return "empty";
    return bound_text(v.lower()) + " " + bound_text(v.upper());
}

} // namespace vantrelo
