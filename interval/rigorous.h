// Enclosures that hold the true range of the real functions, to the last bit: every bound rounded
// outward, pi enclosed, unbounded results reaching +-infinity.
//
// Error model. +, -, *, / and sqrt are correctly rounded (IEEE 754), so a result rounded to nearest
// is at most half an ulp from the exact value: the neighbouring double on the outer side bounds it
// (a sum whose rounding error is 0 is kept as it is). The other functions come from the C library,
// whose results glibc documents within a known number of ulps of the correctly rounded value on
// x86-64 (the table "Known Maximum Errors in Math Functions" of its manual, built from its
// libm-test-ulps file): 1 ulp for sin, cos, atan, exp and log, 2 for sinh and cosh, 0 for tan. Each
// library result is widened by twice that, and by 2 ulps for tan (libm_margin below).
//
// Outside a function's domain (ln or sqrt of a wholly negative interval, a quotient by exactly 0,
// a power of 0 to a negative exponent) the result is the empty set. Where a function is undefined
// or jumps over only part of its argument's range, the result encloses its values over the rest and
// is flagged partial; partial and empty flags pass on to every result computed from them.
#pragma once

#include "expr/expression.h"
#include "interval/box.h"
#include "interval/interval.h"

namespace vantrelo {

namespace rigorous {

// The doubles just below and just above pi, pi / 2 and 2 pi (pi lies strictly between them).
inline constexpr double pi_lower = 3.141592653589793;
inline constexpr double pi_upper = 3.1415926535897936;
inline constexpr double half_pi_lower = pi_lower / 2;
inline constexpr double half_pi_upper = pi_upper / 2;

// The neighbouring doubles: next_up(+inf) is +inf, next_down(-inf) is -inf, next_up(-inf) is
// -DBL_MAX and next_down(+inf) is DBL_MAX; both zeros step to the smallest subnormal.
double next_up(double v);
double next_down(double v);

// The ulps each library function is widened by (see the error model above).
enum class libm_function { sin, cos, tan, atan, exp, log, sinh, cosh };
int libm_margin(libm_function f);

// The enclosure [lo, hi] (a point when they are equal), not empty, not partial.
interval enclosure(double lo, double hi);
// The empty set.
interval nothing();
// The whole line, (-inf, +inf).
interval whole_line();

// The decimal that a constant node was read from: its value when the reading was exact, else the
// double on the other side of the decimal as rounding tells (Node::rounding).
interval constant(double value, int rounding);

interval add(const interval &a, const interval &b);
interval subtract(const interval &a, const interval &b);
interval negate(const interval &a);
interval multiply(const interval &a, const interval &b);
// Over the divisor's values other than 0; empty when the divisor is exactly 0.
interval divide(const interval &a, const interval &b);
// a^n with 0^0 = 1; a negative n divides 1 by a^-n.
interval power(const interval &a, int n);
// The formula language's power: the base to its exponent truncated toward zero. An exponent whose
// values truncate to different integers gives the whole line, flagged partial.
interval raise(const interval &base, const interval &exponent);
interval square(const interval &a);
// The non-negative root.
interval sqrt(const interval &a);
interval exp(const interval &a);
interval ln(const interval &a);
interval sin(const interval &a);
interval cos(const interval &a);
interval tan(const interval &a);
interval atan(const interval &a);
interval sinh(const interval &a);
interval cosh(const interval &a);

// The interval evaluator's rules for tree_walk, and the evaluator itself.
struct rules {
    using value = interval;
    static interval constant(const Node &n) { return rigorous::constant(n.value, n.rounding); }
    static interval unknown() { return whole_line(); }
    static interval add(const interval &l, const interval &r) { return rigorous::add(l, r); }
    static interval subtract(const interval &l, const interval &r) {
        return rigorous::subtract(l, r);
    }
    static interval multiply(const interval &l, const interval &r) {
        return rigorous::multiply(l, r);
    }
    static interval divide(const interval &l, const interval &r) { return rigorous::divide(l, r); }
    static interval negate(const interval &l) { return rigorous::negate(l); }
    static interval raise(const interval &l, const interval &r) { return rigorous::raise(l, r); }
    static interval sin(const interval &l) { return rigorous::sin(l); }
    static interval cos(const interval &l) { return rigorous::cos(l); }
    static interval sinh(const interval &l) { return rigorous::sinh(l); }
    static interval cosh(const interval &l) { return rigorous::cosh(l); }
    static interval tan(const interval &l) { return rigorous::tan(l); }
    static interval atan(const interval &l) { return rigorous::atan(l); }
    static interval exp(const interval &l) { return rigorous::exp(l); }
    static interval ln(const interval &l) { return rigorous::ln(l); }
    static interval sqrt(const interval &l) { return rigorous::sqrt(l); }
    static interval square(const interval &l) { return rigorous::square(l); }
};

// The enclosure of e over the box x by y; an expression without nodes gives the empty set.
interval eval(const expression &e, const interval &x, const interval &y);
interval eval_node(const node_sequence &nodes, int position, const interval &x, const interval &y);

// The proof's own steps: the Jacobian's determinant, the solution of jac * s = r by Cramer's rule,
// and a - b component by component.
interval determinant(const box &jac);
box cramer_solve(const box &jac, const box &r);
box subtract(const box &a, const box &b);

} // namespace rigorous

} // namespace vantrelo
