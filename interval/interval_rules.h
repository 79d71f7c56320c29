// The enclosure rules of the interval evaluator, in a header of their own so that the fast
// engine's compiled programs can inline the step at each node.
#pragma once

#include "expr/expression.h"
#include "interval/interval.h"

#include <optional>

namespace vantrelo {

namespace interval_eval {

inline interval whole_line() { return interval(-big_bound, big_bound); }

// v truncated toward zero, when that fits an int.
inline std::optional<int> truncated_int(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

struct interval_rules {
    using value = interval;

    static interval constant(const Node &n) { return interval(n.value, n.value); }
    static interval add(const interval &l, const interval &r) { return l + r; }
    static interval subtract(const interval &l, const interval &r) { return l - r; }
    static interval multiply(const interval &l, const interval &r) { return l * r; }
    static interval divide(const interval &l, const interval &r) { return l / r; }
    // 0 - l, as the formula language defines negation.
    static interval negate(const interval &l) { return interval(0.0, 0.0) - l; }

    static interval unknown() { return whole_line(); }

    // The functions of interval.h, one per one-child kind.
    static interval sin(const interval &l) { return vantrelo::sin(l); }
    static interval cos(const interval &l) { return vantrelo::cos(l); }
    static interval sinh(const interval &l) { return vantrelo::sinh(l); }
    static interval cosh(const interval &l) { return vantrelo::cosh(l); }
    static interval tan(const interval &l) { return vantrelo::tan(l); }
    static interval atan(const interval &l) { return vantrelo::atan(l); }
    static interval exp(const interval &l) { return vantrelo::exp(l); }
    static interval ln(const interval &l) { return vantrelo::log(l); }
    static interval sqrt(const interval &l) { return vantrelo::sqrt(l); }
    static interval square(const interval &l) { return power(l, 2); }

    // Only the exponent's lower bound counts.
    static interval raise(const interval &l, const interval &r) {
        const std::optional<int> k = truncated_int(r.lower());
        return k ? power(l, *k) : whole_line();
    }
};

} // namespace interval_eval

} // namespace vantrelo
