// Closed real intervals, points and the empty set, with enclosures of the formula functions.
//
// Bounds are plain doubles rounded to nearest; nothing is rounded outward, so an enclosure is exact
// only up to the rounding of its bound computations. Unbounded results use +-big_bound.
#pragma once

#include <optional>

namespace vantrelo {

inline constexpr double big_bound = 1e60;
// Exponential bounds above this become big_bound.
inline constexpr double exp_cap = 20.0;
inline constexpr double half_pi = 1.5707963267948966;
// The extrema of the sine over [0, 4 pi) and the period, as double products of half_pi.
inline constexpr double three_half_pi = 3.0 * half_pi;
inline constexpr double five_half_pi = 5.0 * half_pi;
inline constexpr double seven_half_pi = 7.0 * half_pi;
inline constexpr double two_pi = 4.0 * half_pi;

// A point has one value, lo; its hi is not read (-999.0 when made from one value). Copy
// construction turns an interval with equal bounds into a point; assignment copies the fields as
// they are. Every operation below returns a normalised result.
class interval {
  public:
    double lo = 0.0;
    double hi = -999.0;
    bool non_degenerate = false;
    bool empty = false;
    // Set by the rigorous operations only: somewhere over the argument's range the function is
    // undefined or jumps, and the bounds hold its values over the rest.
    bool partial = false;

    interval() = default;
    // The point v.
    explicit interval(double v) : lo(v) {}
    // The bounds in either order; equal bounds give a point whose hi is that value.
    interval(double a, double b) : lo(a > b ? b : a), hi(a > b ? a : b), non_degenerate(a != b) {}
    interval(const interval &other)
        : lo(other.lo), hi(other.hi), non_degenerate(other.non_degenerate && other.lo != other.hi),
          empty(other.empty), partial(other.partial) {}
    interval &operator=(const interval &other) = default;

    double lower() const { return lo; }
    // A point reads as [lo, lo].
    double upper() const { return non_degenerate ? hi : lo; }
    void set_lower(double v) { lo = v; }
    // Does nothing on a point.
    void set_upper(double v) {
        if (non_degenerate)
            hi = v;
    }
    // -9999.0 for a non-degenerate interval.
    double point_value() const { return non_degenerate ? -9999.0 : lo; }
    double width() const { return upper() - lower(); }
    double midpoint() const { return non_degenerate ? (lower() + upper()) * 0.5 : lo; }
    double magnitude() const;
};

// The four arithmetic operators return a copy of the first empty operand, the left one tested
// first. +, - and * are inline (interval_arithmetic.h, included at the end): the proof and the
// boxes' arithmetic call them for every cluster of every test.
inline interval operator+(const interval &a, const interval &b);
// An empty operand comes back unchanged.
inline interval operator-(const interval &a);
inline interval operator-(const interval &a, const interval &b);
inline interval operator*(const interval &a, const interval &b);
// A divisor holding 0 gives [-big_bound, big_bound]; no quotient by zero is formed.
interval operator/(const interval &a, const interval &b);

// Empty when either operand is; touching intervals meet in a point. An empty result keeps the
// computed bounds, crossed when the operands are disjoint.
interval intersect(const interval &a, const interval &b);
// An empty operand gives the other one.
interval hull(const interval &a, const interval &b);
// Always true when either operand is empty.
bool disjoint(const interval &a, const interval &b);
// Reads the bounds only, not the empty flags.
bool subset(const interval &a, const interval &b);
// Always false for an empty interval.
bool contains(const interval &a, double v);

// The functions below read the stored bounds whatever the empty flag says and return non-empty
// results, except sqrt of a wholly negative interval.

// m-th power by square-and-multiply from the low bit; a negative base with odd m is negated first.
double pow_int(double x, unsigned m);
// A negative n divides the point 1 by the power, so a power holding 0 gives +-big_bound.
interval power(const interval &a, int n);
// Shifts a by whole periods p so that its lower bound lies in [0, p); no value when the number of
// periods does not fit an int (sin and cos then give [-1, 1]).
std::optional<interval> reduce_period(const interval &a, double p);

interval abs(const interval &a);
// Both roots: [-sqrt(hi), sqrt(hi)]; the empty interval when hi < 0.
interval sqrt(const interval &a);
// Bounds above exp_cap give big_bound.
interval exp(const interval &a);
// A bound at or below 0 gives -big_bound.
interval log(const interval &a);
// [-1, 1] when the interval is wider than two_pi or too far out to reduce.
interval sin(const interval &a);
// The sine shifted by half_pi.
interval cos(const interval &a);
interval sinh(const interval &a);
interval cosh(const interval &a);
// [-big_bound, big_bound] when the interval may hold a pole.
interval tan(const interval &a);
interval atan(const interval &a);

} // namespace vantrelo

#include "interval/interval_arithmetic.h"
