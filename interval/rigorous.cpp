#include "interval/rigorous.h"

#include "interval/interval_rules.h"
#include "interval/tree_walk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace vantrelo {

namespace rigorous {

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

double widened_down(double v, int ulps) {
    for (int i = 0; i < ulps; ++i)
        v = next_down(v);
    return v;
}

double widened_up(double v, int ulps) {
    for (int i = 0; i < ulps; ++i)
        v = next_up(v);
    return v;
}

// Bounds of a library function's value at v.
double libm_down(libm_function f, double value) { return widened_down(value, libm_margin(f)); }
double libm_up(libm_function f, double value) { return widened_up(value, libm_margin(f)); }

// x + y rounded down and up: the sum rounded to nearest, moved one double outward unless its
// rounding error (Knuth's two-sum, exact whenever the sum does not overflow) says it is on the
// right side already. An overflowed or infinite sum gives a NaN error, and moves.
double sum_error(double x, double y, double s) {
    const double y_part = s - x;
    const double x_part = s - y_part;
    return (x - x_part) + (y - y_part);
}

double add_down(double x, double y) {
    const double s = x + y;
    return sum_error(x, y, s) >= 0 ? s : next_down(s);
}

double add_up(double x, double y) {
    const double s = x + y;
    return sum_error(x, y, s) <= 0 ? s : next_up(s);
}

// A product with a zero factor is 0 even when the other factor is infinite: an infinite bound is
// not a value of the interval.
double multiply_down(double x, double y) { return x == 0 || y == 0 ? 0.0 : next_down(x * y); }
double multiply_up(double x, double y) { return x == 0 || y == 0 ? 0.0 : next_up(x * y); }
double divide_down(double x, double y) { return x == 0 ? 0.0 : next_down(x / y); }
double divide_up(double x, double y) { return x == 0 ? 0.0 : next_up(x / y); }

interval with_partial(interval v, bool partial) {
    v.partial = v.partial || partial;
    return v;
}

// [lo, hi] with lo <= hi, built in place: the interval constructors live in another file.
interval bounds(double lo, double hi, bool partial) {
    interval v;
    v.lo = lo;
    v.hi = hi;
    v.non_degenerate = lo != hi;
    v.partial = partial;
    return v;
}

// The result of an operation on a (and b): empty when an operand is, partial when one is.
bool either_empty(const interval &a, const interval &b) { return a.empty || b.empty; }
bool either_partial(const interval &a, const interval &b) { return a.partial || b.partial; }

// v^m for v >= 0, m > 0, by square-and-multiply with every product rounded by multiply.
template <typename Multiply> double power_bound(double v, unsigned m, Multiply multiply) {
    double result = 1.0;
    bool started = false; // 1 * square is exact: no rounding on the first factor
    double square = v;
    while (m > 0) {
        if (m % 2 == 1) {
            result = started ? multiply(result, square) : square;
            started = true;
        }
        m /= 2;
        if (m > 0)
            square = multiply(square, square);
    }
    return result;
}

// A product of non-negative numbers rounded down stays non-negative.
double power_down(double v, unsigned m) {
    return power_bound(v, m, [](double x, double y) { return std::max(0.0, multiply_down(x, y)); });
}

double power_up(double v, unsigned m) { return power_bound(v, m, multiply_up); }

// Bounds of v^m for any sign of v, m odd.
double odd_power_down(double v, unsigned m) { return v >= 0 ? power_down(v, m) : -power_up(-v, m); }
double odd_power_up(double v, unsigned m) { return v >= 0 ? power_up(v, m) : -power_down(-v, m); }

interval natural_power(const interval &a, unsigned m) {
    const double a1 = a.lower(), a2 = a.upper();
    if (m % 2 == 1)
        return enclosure(odd_power_down(a1, m), odd_power_up(a2, m));
    if (a1 >= 0)
        return enclosure(power_down(a1, m), power_up(a2, m));
    if (a2 <= 0)
        return enclosure(power_down(-a2, m), power_up(-a1, m));
    return enclosure(0.0, power_up(std::max(-a1, a2), m));
}

// The real numbers a1 * 2/pi to a2 * 2/pi, widened so as to hold them: a * 2/pi is computed to
// within 2.3e-16 of its value relative (the constant and the product each round by at most
// 2^-53), and [l, r] widens it by more than three times that. So when no integer of a class lies
// in [l, r], no point n pi / 2 of that class lies in [a1, a2]: that answer is certain.
struct quarter_turns {
    double l, r;
    // Far out, whole periods are no longer told apart (infinities and NaNs land here too).
    bool far;

    quarter_turns(double a1, double a2) {
        constexpr double two_over_pi = 0.6366197723675814;
        constexpr double relative = 8e-16;
        constexpr double absolute = 1e-300;
        const double q1 = a1 * two_over_pi, q2 = a2 * two_over_pi;
        l = q1 - std::fabs(q1) * relative - absolute;
        r = q2 + std::fabs(q2) * relative + absolute;
        far = !(std::fabs(l) < 0x1p50 && std::fabs(r) < 0x1p50);
    }

    // Whether an integer n = offset modulo period may lie in [l, r].
    bool may_hold(double offset, double period) const {
        if (far || r - l >= period)
            return true;
        // Within one period of the candidates either side of l.
        const double first = offset + period * std::floor((l - offset) / period);
        for (int i = -1; i <= 2; ++i) {
            const double n = first + period * i;
            if (l <= n && n <= r)
                return true;
        }
        return false;
    }
};

// A function of period 2 pi with its maximum at (max_offset + 4k) pi / 2 and its minimum at
// (max_offset + 2 + 4k) pi / 2; between them it is monotone.
interval periodic(const interval &a, libm_function f, double (*value)(double), double max_offset) {
    if (a.empty)
        return a;
    const double a1 = a.lower(), a2 = a.upper();
    const quarter_turns turns(a1, a2);
    const bool reaches_max = turns.may_hold(max_offset, 4.0);
    const bool reaches_min = turns.may_hold(max_offset + 2.0, 4.0);
    if (reaches_max && reaches_min)
        return bounds(-1.0, 1.0, a.partial);
    const double v1 = value(a1), v2 = value(a2);
    const double lo = reaches_min ? -1.0 : std::max(-1.0, libm_down(f, std::min(v1, v2)));
    const double hi = reaches_max ? 1.0 : std::min(1.0, libm_up(f, std::max(v1, v2)));
    return bounds(lo, hi, a.partial);
}

double library_sin(double v) { return std::sin(v); }
double library_cos(double v) { return std::cos(v); }

} // namespace

double next_up(double v) {
    if (std::isnan(v) || v == infinity)
        return v;
    if (v == 0)
        return std::numeric_limits<double>::denorm_min();
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return std::bit_cast<double>(v > 0 ? bits + 1 : bits - 1);
}

double next_down(double v) { return -next_up(-v); }

int libm_margin(libm_function f) {
    switch (f) {
    case libm_function::sinh:
    case libm_function::cosh:
        return 4;
    default:
        return 2;
    }
}

interval enclosure(double lo, double hi) { return interval(lo, hi); }

interval nothing() {
    interval none;
    none.empty = true;
    return none;
}

interval whole_line() { return interval(-infinity, infinity); }

interval constant(double value, int rounding) {
    if (rounding < 0)
        return enclosure(value, next_up(value));
    if (rounding > 0)
        return enclosure(next_down(value), value);
    return enclosure(value, value);
}

interval add(const interval &a, const interval &b) {
    if (either_empty(a, b))
        return nothing();
    return bounds(add_down(a.lower(), b.lower()), add_up(a.upper(), b.upper()),
                  either_partial(a, b));
}

interval negate(const interval &a) {
    if (a.empty)
        return nothing();
    return bounds(-a.upper(), -a.lower(), a.partial);
}

interval subtract(const interval &a, const interval &b) {
    if (either_empty(a, b))
        return nothing();
    return bounds(add_down(a.lower(), -b.upper()), add_up(a.upper(), -b.lower()),
                  either_partial(a, b));
}

interval multiply(const interval &a, const interval &b) {
    if (either_empty(a, b))
        return nothing();
    const double a1 = a.lower(), a2 = a.upper(), b1 = b.lower(), b2 = b.upper();
    double lo, hi;
    // Rows by the signs of the bounds, two products each but where both operands hold 0.
    if (a1 >= 0) {
        lo = b1 >= 0 ? multiply_down(a1, b1) : multiply_down(a2, b1);
        hi = b2 > 0 ? multiply_up(a2, b2) : multiply_up(a1, b2);
    } else if (a2 > 0) {
        if (b1 >= 0) {
            lo = multiply_down(a1, b2);
            hi = multiply_up(a2, b2);
        } else if (b2 > 0) {
            lo = std::min(multiply_down(a1, b2), multiply_down(a2, b1));
            hi = std::max(multiply_up(a1, b1), multiply_up(a2, b2));
        } else {
            lo = multiply_down(a2, b1);
            hi = multiply_up(a1, b1);
        }
    } else {
        lo = b2 > 0 ? multiply_down(a1, b2) : multiply_down(a2, b2);
        hi = b1 >= 0 ? multiply_up(a2, b1) : multiply_up(a1, b1);
    }
    return bounds(lo, hi, either_partial(a, b));
}

namespace {

// b wholly above 0: the case rows keep infinite bounds out of inf / inf.
interval divide_by_positive(const interval &a, const interval &b) {
    const double a1 = a.lower(), a2 = a.upper(), b1 = b.lower(), b2 = b.upper();
    const double lo = a1 >= 0 ? divide_down(a1, b2) : divide_down(a1, b1);
    const double hi = a2 >= 0 ? divide_up(a2, b1) : divide_up(a2, b2);
    return bounds(lo, hi, false);
}

// b = [0, b2] with b2 > 0: the quotients by its values above 0.
interval divide_by_positive_side(const interval &a, double b2) {
    if (a.lower() == 0 && a.upper() == 0)
        return enclosure(0.0, 0.0);
    if (a.lower() >= 0)
        return enclosure(divide_down(a.lower(), b2), infinity);
    if (a.upper() <= 0)
        return enclosure(-infinity, divide_up(a.upper(), b2));
    return whole_line();
}

} // namespace

interval divide(const interval &a, const interval &b) {
    if (either_empty(a, b))
        return nothing();
    const bool partial = either_partial(a, b);
    const double b1 = b.lower(), b2 = b.upper();
    if (b1 > 0)
        return with_partial(divide_by_positive(a, b), partial);
    if (b2 < 0)
        return with_partial(negate(divide_by_positive(a, negate(b))), partial);
    if (b1 == 0 && b2 == 0)
        return nothing();
    if (b1 == 0)
        return with_partial(divide_by_positive_side(a, b2), true);
    if (b2 == 0)
        return with_partial(negate(divide_by_positive_side(a, -b1)), true);
    if (a.lower() == 0 && a.upper() == 0)
        return bounds(0.0, 0.0, true);
    return with_partial(whole_line(), true);
}

interval power(const interval &a, int n) {
    if (a.empty)
        return nothing();
    if (n == 0)
        return bounds(1.0, 1.0, a.partial);
    const unsigned m = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    const interval natural = with_partial(natural_power(a, m), a.partial);
    return n > 0 ? natural : divide(enclosure(1.0, 1.0), natural);
}

interval raise(const interval &base, const interval &exponent) {
    if (either_empty(base, exponent))
        return nothing();
    const std::optional<int> k1 = interval_eval::truncated_int(exponent.lower());
    const std::optional<int> k2 = interval_eval::truncated_int(exponent.upper());
    if (!k1 || !k2 || *k1 != *k2)
        return with_partial(whole_line(), true);
    return with_partial(rigorous::power(base, *k1), exponent.partial);
}

interval square(const interval &a) { return rigorous::power(a, 2); }

interval sqrt(const interval &a) {
    if (a.empty || a.upper() < 0)
        return nothing();
    const double a1 = a.lower();
    const double lo = a1 <= 0 ? 0.0 : std::max(0.0, next_down(std::sqrt(a1)));
    return bounds(lo, next_up(std::sqrt(a.upper())), a.partial || a1 < 0);
}

interval exp(const interval &a) {
    if (a.empty)
        return nothing();
    const double lo = std::max(0.0, libm_down(libm_function::exp, std::exp(a.lower())));
    return bounds(lo, libm_up(libm_function::exp, std::exp(a.upper())), a.partial);
}

interval ln(const interval &a) {
    if (a.empty || a.upper() <= 0)
        return nothing();
    const double a1 = a.lower();
    const double lo = a1 <= 0 ? -infinity : libm_down(libm_function::log, std::log(a1));
    return bounds(lo, libm_up(libm_function::log, std::log(a.upper())), a.partial || a1 <= 0);
}

interval sin(const interval &a) { return periodic(a, libm_function::sin, library_sin, 1.0); }

interval cos(const interval &a) { return periodic(a, libm_function::cos, library_cos, 0.0); }

interval tan(const interval &a) {
    if (a.empty)
        return nothing();
    const double a1 = a.lower(), a2 = a.upper();
    if (quarter_turns(a1, a2).may_hold(1.0, 2.0))
        return with_partial(whole_line(), true);
    return bounds(libm_down(libm_function::tan, std::tan(a1)),
                  libm_up(libm_function::tan, std::tan(a2)), a.partial);
}

interval atan(const interval &a) {
    if (a.empty)
        return nothing();
    const double lo =
        std::max(-half_pi_upper, libm_down(libm_function::atan, std::atan(a.lower())));
    const double hi = std::min(half_pi_upper, libm_up(libm_function::atan, std::atan(a.upper())));
    return bounds(lo, hi, a.partial);
}

interval sinh(const interval &a) {
    if (a.empty)
        return nothing();
    return bounds(libm_down(libm_function::sinh, std::sinh(a.lower())),
                  libm_up(libm_function::sinh, std::sinh(a.upper())), a.partial);
}

interval cosh(const interval &a) {
    if (a.empty)
        return nothing();
    const double a1 = a.lower(), a2 = a.upper();
    const double c1 = std::cosh(a1), c2 = std::cosh(a2);
    const double hi = libm_up(libm_function::cosh, std::max(c1, c2));
    double lo = 1.0;
    if (a1 >= 0)
        lo = libm_down(libm_function::cosh, c1);
    else if (a2 <= 0)
        lo = libm_down(libm_function::cosh, c2);
    return bounds(std::max(1.0, lo), hi, a.partial);
}

interval eval(const expression &e, const interval &x, const interval &y) {
    if (e.nodes.empty())
        return nothing();
    return eval_node(e.nodes, static_cast<int>(e.nodes.size()) - 1, x, y);
}

interval eval_node(const node_sequence &nodes, int position, const interval &x, const interval &y) {
    return tree_walk::walk<rules>(nodes, position, x, y);
}

interval determinant(const box &jac) {
    return subtract(multiply(jac[1], jac[4]), multiply(jac[2], jac[3]));
}

box cramer_solve(const box &jac, const box &r) {
    const interval inverse = divide(enclosure(1.0, 1.0), determinant(jac));
    box s(2, true);
    s[1] = multiply(inverse, subtract(multiply(jac[4], r[1]), multiply(jac[2], r[2])));
    s[2] = multiply(inverse, add(multiply(negate(jac[3]), r[1]), multiply(jac[1], r[2])));
    return s;
}

box subtract(const box &a, const box &b) {
    box d(a.dim, true);
    for (int i = 1; i <= a.dim; ++i)
        d[i] = subtract(a[i], b[i]);
    return d;
}

} // namespace rigorous

} // namespace vantrelo
