/*
 * Builds results mainly from values at the ends of the argument, with zero divisors, poles and
 * extrema inside it handled as separate cases. Division and hull settle empty operands first,
 * while the sine, exponential and their like work from the stored bounds. The two-bound
 * constructor sorts its arguments and makes equal ones a point, which several cases rely on;
 * results assembled field by field set non_degenerate themselves. The cosine goes through the
 * sine, and the sine through reduce_period.
 */
#include "interval/interval.h"
#include "interval/interval_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace vantrelo {

namespace {

using interval_arithmetic::normalised;

interval whole_line() { return interval(-big_bound, big_bound); }

// The logarithm of a bound, with -big_bound at or below 0.
double log_bound(double v) { return v <= 0.0 ? -big_bound : std::log(v); }

double exp_bound(double v) { return v > exp_cap ? big_bound : std::exp(v); }

// Divisor wholly above 0.
interval divide_by_positive(double a1, double a2, double b1, double b2) {
    // The smallest quotient pairs a1 with the largest divisor: [2, 6] / [1, 2] gives [2 / 2, 6 /
    // 1] = [1, 6].
    if (a1 >= 0.0) {
        return interval(a1 / b2, a2 / b1);
    }
    return a2 < 0.0 ? interval(a1 / b1, a2 / b2) : interval(a1 / b1, a2 / b1);
}

// Divisor wholly below 0.
interval divide_by_negative(double a1, double a2, double b1, double b2) {
    if (a1 >= 0.0) {
        return interval(a2 / b2, a1 / b1);
    }
    // A numerator range around 0 takes both bounds from b2, the divisor nearest 0: [-6, 4] / [-2,
    // -1] gives [-4, 6].
    return a2 < 0.0 ? interval(a2 / b1, a1 / b2) : interval(a2 / b2, a1 / b2);
}

// True when one of the tangent's poles half_pi + k pi may lie in [a1, a2].
bool may_hold_pole(double a1, double a2) {
    const double pi = 2.0 * half_pi;
    // Poles are pi apart, so a range this wide holds one. The negated test also sends a NaN width
    // here.
    if (!(a2 - a1 < pi)) {
        return true;
    }
    const double q = (a1 - half_pi) / pi;
    if (!(q > -1e15 && q < 1e15)) {
        return true;
    }
    // k numbers the first pole at or above a1. Its neighbours are tried too, since rounding in q
    // can move the ceiling by one.
    const double k = std::ceil(q);
    for (const double step : {k - 1.0, k, k + 1.0}) {
        const double pole = half_pi + step * pi;
        if (a1 <= pole && pole <= a2) {
            return true;
        }
    }
    return false;
}

// True when c lies strictly inside r.
bool strictly_inside(const interval &r, double c) { return r.lower() < c && c < r.upper(); }

} // namespace

double interval::magnitude() const { return interval_arithmetic::magnitude(*this); }

interval operator/(const interval &a, const interval &b) {
    if (a.empty) {
        return normalised(a);
    }
    if (b.empty) {
        return normalised(b);
    }
    if (!b.non_degenerate) {
        const double c = b.point_value();
        // Multiplying by the reciprocal rounds twice, so the last bits can differ from a direct a
        // / c; the product also orders the bounds when c is negative.
        return c == 0.0 ? whole_line() : interval(1.0 / c) * a;
    }
    if (b.lower() > 0.0) {
        return divide_by_positive(a.lower(), a.upper(), b.lower(), b.upper());
    }
    if (b.upper() < 0.0) {
        return divide_by_negative(a.lower(), a.upper(), b.lower(), b.upper());
    }
    return whole_line();
}

interval intersect(const interval &a, const interval &b) {
    const double a1 = a.lower(), a2 = a.upper(), b1 = b.lower(), b2 = b.upper();
    interval meet;
    // Must start true: normalised only ever clears it. [1, 3] and [3, 5] give lo = hi = 3, which
    // then becomes a point.
    meet.non_degenerate = true;
    meet.empty = a.empty || b.empty || b2 < a1 || a2 < b1;
    meet.lo = b1 > a1 ? b1 : a1;
    meet.hi = b2 >= a2 ? a2 : b2;
    return normalised(meet);
}

interval hull(const interval &a, const interval &b) {
    if (a.empty) {
        return normalised(b);
    }
    if (b.empty) {
        return normalised(a);
    }
    interval joined;
    joined.lo = b.lower() > a.lower() ? a.lower() : b.lower();
    joined.hi = b.upper() >= a.upper() ? b.upper() : a.upper();
    joined.non_degenerate = joined.lo != joined.hi;
    return joined;
}

bool disjoint(const interval &a, const interval &b) {
    return a.empty || b.empty || b.lower() > a.upper() || a.lower() > b.upper();
}

bool subset(const interval &a, const interval &b) {
    return a.lower() >= b.lower() && b.upper() >= a.upper();
}

bool contains(const interval &a, double v) { return !a.empty && a.lower() <= v && v <= a.upper(); }

double pow_int(double x, unsigned m) { return interval_arithmetic::pow_int(x, m); }

interval power(const interval &a, int n) { return interval_arithmetic::power(a, n); }

std::optional<interval> reduce_period(const interval &a, double p) {
    const double a1 = a.lower();
    if (0.0 <= a1 && a1 < p) {
        return normalised(a);
    }
    // For [-1, 1] and p = two_pi, k is -1 and the result about [5.28, 7.28]: only the lower bound
    // is brought below p.
    const double k = std::floor(a1 / p);
    if (!(k >= -2147483648.0 && k <= 2147483647.0)) {
        return std::nullopt;
    }
    const double s = k * p;
    return interval(a1 - s, a.upper() - s);
}

interval abs(const interval &a) {
    if (!a.non_degenerate) {
        return interval(std::fabs(a.lo));
    }
    interval t(std::fabs(a.lower()), std::fabs(a.upper()));
    if (contains(a, 0.0)) {
        t.lo = 0.0;
        // For [-2, 2] the constructor saw 2 twice and made a point; without this flag, hi = 2
        // would be ignored and the result would read as 0.
        t.non_degenerate = true;
    }
    return normalised(t);
}

interval sqrt(const interval &a) {
    // The lower bound plays no part: [4, 9] gives [-3, 3], not two separate ranges.
    const double h = a.upper();
    if (h >= 0.0) {
        const double root = std::sqrt(h);
        return interval(-root, root);
    }
    interval none;
    none.empty = true;
    return none;
}

interval exp(const interval &a) {
    const double e1 = exp_bound(a.lower());
    if (!a.non_degenerate) {
        return interval(e1);
    }
    return interval(e1, exp_bound(a.upper()));
}

interval log(const interval &a) {
    if (contains(a, 0.0)) {
        return interval(-big_bound, log_bound(a.upper()));
    }
    // Without 0 inside, this is a positive interval, which abs leaves as it is; only one flagged
    // empty can arrive with a negative lower bound.
    if (a.upper() >= 0.0) {
        const interval t = abs(a);
        return interval(log_bound(t.lower()), log_bound(t.upper()));
    }
    return interval(-big_bound, -big_bound);
}

interval sin(const interval &a) {
    if (!a.non_degenerate) {
        return interval(std::sin(a.lo));
    }
    const std::optional<interval> reduced = reduce_period(a, two_pi);
    if (!reduced || a.width() > two_pi) {
        return interval(-1.0, 1.0);
    }
    const interval &r = *reduced;
    const double s1 = std::sin(r.lower());
    const double s2 = std::sin(r.upper());
    // The lower bound is now in [0, two_pi) and the width at most two_pi, so these four extrema
    // suffice. An extremum on a bound needs no test, as s1 or s2 covers it. [5, 8] passes only
    // five_half_pi, about 7.85, giving about [-0.96, 1].
    const bool reaches_minus_one =
        strictly_inside(r, three_half_pi) || strictly_inside(r, seven_half_pi);
    const bool reaches_one = strictly_inside(r, half_pi) || strictly_inside(r, five_half_pi);
    return interval(reaches_minus_one ? -1.0 : std::min(s1, s2),
                    reaches_one ? 1.0 : std::max(s1, s2));
}

interval cos(const interval &a) {
    // Shift the stored bounds even when a is flagged empty, as every function here does.
    interval bounds = a;
    // The addition returns an empty operand unshifted, so the flag has to go first.
    bounds.empty = false;
    return sin(bounds + interval(half_pi));
}

interval sinh(const interval &a) {
    if (!a.non_degenerate) {
        return interval(std::sinh(a.lo));
    }
    return interval(std::sinh(a.lower()), std::sinh(a.upper()));
}

interval cosh(const interval &a) {
    if (!a.non_degenerate) {
        return interval(std::cosh(a.lo));
    }
    const double a1 = a.lower(), a2 = a.upper();
    if (a1 >= 0.0) {
        return interval(std::cosh(a1), std::cosh(a2));
    }
    if (a2 <= 0.0) {
        return interval(std::cosh(a2), std::cosh(a1));
    }
    // The minimum is at 0 and the maximum at the end farther from it: [-1, 2] gives about [1,
    // 3.76].
    return interval(1.0, std::max(std::cosh(a1), std::cosh(a2)));
}

interval tan(const interval &a) {
    const double a1 = a.lower(), a2 = a.upper();
    if (may_hold_pole(a1, a2)) {
        return whole_line();
    }
    // Between poles the tangent increases, so the ends suffice. Without the pole test, [1, 2]
    // would give about [-2.19, 1.56] and miss the unbounded values around half_pi.
    return interval(std::tan(a1), std::tan(a2));
}

interval atan(const interval &a) { return interval(std::atan(a.lower()), std::atan(a.upper())); }

} // namespace vantrelo
