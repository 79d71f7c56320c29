// The enclosure rules of the interval evaluator, in a header of their own so that the fast
// engine's compiled programs can inline the step at each node.
#pragma once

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

    static interval constant(double v) { return interval(v, v); }

    static interval unknown() { return whole_line(); }

    static interval function(char kind, const interval &l) {
        switch (kind) {
        case 'S':
            return sin(l);
        case 'C':
            return cos(l);
        case 'i':
            return sinh(l);
        case 'h':
            return cosh(l);
        case 'T':
            return tan(l);
        case 'A':
            return atan(l);
        case 'E':
            return exp(l);
        case 'L':
            return log(l);
        case 'R':
            return sqrt(l);
        case '2':
            return power(l, 2);
        }
        return unknown();
    }

    // Only the exponent's lower bound counts.
    static interval raise(const interval &l, const interval &r) {
        const std::optional<int> k = truncated_int(r.lower());
        return k ? power(l, *k) : whole_line();
    }
};

} // namespace interval_eval

} // namespace vantrelo
