// The interval operators' arithmetic, inline: interval.cpp defines the operators with it, and the
// fast engine's compiled programs inline it into their steps, where a call per operation and its
// result passed through memory cost more than the arithmetic. The same code gives the same bits.
#pragma once

#include "interval/interval.h"

#include <algorithm>

namespace vantrelo::interval_arithmetic {

// Results are normalised here, not left to a copy constructor that elision may skip.
inline interval normalised(interval v) {
    if (v.lo == v.hi) {
        v.non_degenerate = false;
    }
    return v;
}

// At least one operand non-degenerate; rows by the signs of the bounds.
inline interval product_of_ranges(double a1, double a2, double b1, double b2) {
    if (a1 >= 0.0) {
        if (b1 >= 0.0) {
            return interval(a1 * b1, a2 * b2);
        }
        return b2 > 0.0 ? interval(a2 * b1, a2 * b2) : interval(a2 * b1, a1 * b2);
    }
    if (a2 > 0.0) {
        if (b1 >= 0.0) {
            return interval(a1 * b2, a2 * b2);
        }
        if (b2 > 0.0) {
            return interval(std::min(a1 * b2, a2 * b1), std::max(a1 * b1, a2 * b2));
        }
        return interval(a2 * b1, a1 * b1);
    }
    if (b1 >= 0.0) {
        return interval(a1 * b2, a2 * b1);
    }
    return b2 > 0.0 ? interval(a1 * b2, a1 * b1) : interval(a2 * b2, a1 * b1);
}

inline interval add(const interval &a, const interval &b) {
    if (a.empty) {
        return normalised(a);
    }
    if (b.empty) {
        return normalised(b);
    }
    interval sum(a.lower() + b.lower());
    if (a.non_degenerate || b.non_degenerate) {
        sum.non_degenerate = true;
        sum.hi = a.upper() + b.upper();
    }
    return normalised(sum);
}

inline interval negate(const interval &a) {
    if (a.empty) {
        return normalised(a);
    }
    return a.non_degenerate ? interval(-a.upper(), -a.lower()) : interval(-a.lo);
}

inline interval subtract(const interval &a, const interval &b) { return add(a, negate(b)); }

inline interval multiply(const interval &a, const interval &b) {
    if (a.empty) {
        return normalised(a);
    }
    if (b.empty) {
        return normalised(b);
    }
    if (!a.non_degenerate && !b.non_degenerate) {
        return interval(a.lo * b.lo);
    }
    return product_of_ranges(a.lower(), a.upper(), b.lower(), b.upper());
}

} // namespace vantrelo::interval_arithmetic
