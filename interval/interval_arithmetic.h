// The arithmetic of the interval operators and powers, inline: interval.cpp defines the operators
// with it, and the fast engine's compiled programs inline it into their steps, where a call per
// operation and its result passed through memory cost more than the arithmetic. The same code gives
// the same bits.
#pragma once

#include "interval/interval.h"

#include <algorithm>
#include <cmath>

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

// x^m by square-and-multiply from the low bit; a negative base with odd m is negated first.
inline double pow_int(double x, unsigned m) {
    if (x < 0.0 && m % 2 == 1) {
        return -pow_int(-x, m);
    }
    double e = 1.0;
    double d = x;
    while (m > 0) {
        if (m % 2 == 1) {
            e = e * d;
        }
        m = m / 2;
        if (m > 0) {
            d = d * d;
        }
    }
    return e;
}

inline double magnitude(const interval &a) {
    const double l = std::fabs(a.lower());
    const double u = std::fabs(a.upper());
    return l > u ? l : u;
}

// The m-th powers of a's values, m > 0; an even power of an interval holding 0 starts at 0.
inline interval power_range(const interval &a, unsigned m) {
    const double a1 = a.lower(), a2 = a.upper();
    if (a1 > 0.0 || m % 2 == 1) {
        return interval(pow_int(a1, m), pow_int(a2, m));
    }
    if (a2 < 0.0) {
        return interval(pow_int(a2, m), pow_int(a1, m));
    }
    return interval(0.0, pow_int(magnitude(a), m));
}

// A negative n divides the point 1 by the power.
inline interval power(const interval &a, int n) {
    if (n == 0) {
        return interval(1.0, 1.0);
    }
    const unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    const interval range = power_range(a, m);
    return n > 0 ? normalised(range) : interval(1.0) / range;
}

} // namespace vantrelo::interval_arithmetic

namespace vantrelo {

inline interval operator+(const interval &a, const interval &b) {
    return interval_arithmetic::add(a, b);
}

inline interval operator-(const interval &a) { return interval_arithmetic::negate(a); }

inline interval operator-(const interval &a, const interval &b) {
    return interval_arithmetic::subtract(a, b);
}

inline interval operator*(const interval &a, const interval &b) {
    return interval_arithmetic::multiply(a, b);
}

} // namespace vantrelo
