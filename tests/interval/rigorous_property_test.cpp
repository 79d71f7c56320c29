// The outward-rounded interval operations judged by MPFR at 200 bits, whose correctly rounded
// values cannot cross a double bound that the exact value does not cross:
// - every operation over random intervals of all scales holds its exact values at the end points
//   and at more than a hundred points inside, is empty exactly when no sampled point is in its
//   domain (but for raise's documented whole line over jumping exponents), and is flagged partial
//   when only some are;
// - random formulas of every node kind hold their exact values over random boxes;
// - narrow intervals of the monotone functions come back within a few ulps of the correctly
//   rounded range (the largest distances are printed);
// - a few cases by hand: decimal constants, a quotient by 0, arguments outside a domain, a pole.
#include "expr/expression.h"
#include "expr/node_kinds.h"
#include "interval/rigorous.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vantrelo {

namespace {

using rng_t = std::mt19937_64;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double max_double = std::numeric_limits<double>::max();
// The product of two doubles needs at most 106 bits, so multiplication is exact at this precision.
// Sums over very different scales and the other functions are rounded.
constexpr mpfr_prec_t judge_bits = 200;

// A number of the judge's precision.
class big {
  public:
    // mpfr_init2 leaves the number NaN, so it has to be set before it is read.
    big() { mpfr_init2(v, judge_bits); }
    // An mpfr_t points to storage of its own. A memberwise copy would make two destructors clear
    // the same storage, so copies are ruled out, and a vector of these has to be created at its
    // final size.
    big(const big &) = delete;
    big &operator=(const big &) = delete;
    ~big() { mpfr_clear(v); }
    operator mpfr_ptr() { return v; }
    operator mpfr_srcptr() const { return v; }

  private:
    mpfr_t v;
};

// 17 significant digits identify a double, so the bounds in a failure message can be typed back in
// exactly.
std::string text(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string text(mpfr_srcptr v) {
    char buffer[80];
    mpfr_snprintf(buffer, sizeof buffer, "%.30Rg", v);
    return buffer;
}

// The bounds of an empty interval are not printed, as they carry no meaning here.
std::string text(const interval &v) {
    if (v.empty)
        return "empty";
    return "[" + text(v.lower()) + ", " + text(v.upper()) + "]" + (v.partial ? " partial" : "");
}

// mpfr_cmp_d compares with the double exactly, without rounding the judge's value first. It
// returns 0 for a NaN, which would then count as held, so v must not be one. An exact value that
// overflows even MPFR's range is +inf and is held only by an upper bound of inf.
bool holds(const interval &got, mpfr_srcptr v) {
    return !got.empty && mpfr_cmp_d(v, got.lower()) >= 0 && mpfr_cmp_d(v, got.upper()) <= 0;
}

// The doubles in order as integers: neighbours differ by 1, both zeros are 0.
std::int64_t ordered(double v) {
    // Read as an integer, a negative double has the sign bit set and grows in the wrong direction.
    // Masking that bit leaves the magnitude, and negating it restores the order: the negative
    // number nearest 0 becomes -1, and -0.0 becomes 0.
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits < 0 ? -(bits & std::numeric_limits<std::int64_t>::max()) : bits;
}

// The inverse of ordered, except that 0 comes back as +0.0 whichever zero it came from.
double from_ordered(std::int64_t o) {
    return o < 0 ? -std::bit_cast<double>(-o) : std::bit_cast<double>(o);
}

// n doubles above finite v (below for negative n), kept within the finite doubles.
double ulps_away(double v, std::int64_t n) {
    // One step above the largest double would be the pattern of infinity; the clamp returns the
    // largest double instead.
    return from_ordered(std::clamp(ordered(v) + n, ordered(-max_double), ordered(max_double)));
}

// Sorts its arguments, so the generators can pass a start and an offset of either sign without
// caring which end is lower.
interval between(double a, double b) { return rigorous::enclosure(std::min(a, b), std::max(a, b)); }

// Uniform over 0 to n - 1; n must be at least 1.
int below(rng_t &rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

double uniform(rng_t &rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

double either_sign(rng_t &rng, double v) { return below(rng, 2) == 0 ? v : -v; }

// 10^e for e uniform in [e1, e2], at most the largest double.
double magnitude(rng_t &rng, double e1, double e2) {
    // The largest double is about 10^308.25, so an exponent of 308.3 makes pow return infinity,
    // which min turns into the largest double.
    return std::min(max_double, std::pow(10.0, uniform(rng, e1, e2)));
}

// From the subnormals to the largest double, log-uniformly.
double any_magnitude(rng_t &rng) { return magnitude(rng, -323.0, 308.3); }

// The double nearest k pi / 2.
double nearest_half_pi_multiple(double k) {
    // Multiplying at 200 bits and rounding to a double once at the end gives the nearest double
    // even for a large k, where k * M_PI / 2 in doubles would be several ulps off. Halving just
    // changes the exponent and is exact.
    big v;
    mpfr_const_pi(v, MPFR_RNDN);
    mpfr_mul_d(v, v, k, MPFR_RNDN);
    mpfr_div_2ui(v, v, 1, MPFR_RNDN);
    return mpfr_get_d(v, MPFR_RNDN);
}

// A decimal as the parser reads it: the nearest double, and on which side of the decimal it lies
// (Node::rounding).
std::pair<double, int> read_decimal(const char *decimal) {
    const double value = std::strtod(decimal, nullptr);
    big exact;
    mpfr_set_str(exact, decimal, 10, MPFR_RNDN);
    // The comparison tells where the decimal lies and the result where the double lies, hence the
    // reversed sign. The double for 0.1 is slightly too large, giving 1; the one for 0.7 is too
    // small, giving -1; 0.5 is exact and gives 0.
    const int side = mpfr_cmp_d(exact, value);
    return {value, side > 0 ? -1 : side < 0 ? 1 : 0};
}

// Argument generators.

using generator = interval (*)(rng_t &);

// An interval starting at c: a point, a few ulps wide, or up to scale wide.
interval from(rng_t &rng, double c, double scale) {
    // Despite the start at c, c may end up as the upper bound, since the offset can be negative.
    // An offset that takes c past the largest double makes that end infinite, which is a valid
    // argument too.
    switch (below(rng, 4)) {
    case 0:
        return between(c, c);
    case 1:
        return between(c, ulps_away(c, below(rng, 8) + 1));
    case 2:
        return between(c, c + either_sign(rng, scale * magnitude(rng, -12.0, 0.0)));
    default:
        return between(c, c + uniform(rng, -scale, scale));
    }
}

interval any_scale(rng_t &rng) {
    switch (below(rng, 8)) {
    case 0: {
        // With scale equal to |c| the other end lies between about 0 and 2c. For c = 1.5e308 the
        // sum can overflow, giving an unbounded interval.
        const double c = either_sign(rng, any_magnitude(rng));
        return from(rng, c, std::abs(c));
    }
    case 1:
        return between(uniform(rng, -10.0, 10.0), uniform(rng, -10.0, 10.0));
    case 2: // across scales
        return between(either_sign(rng, any_magnitude(rng)), either_sign(rng, any_magnitude(rng)));
    case 3: { // at or around 0
        const double a = magnitude(rng, -323.0, -3.0), b = magnitude(rng, -323.0, -3.0);
        const int shape = below(rng, 4);
        return shape == 0   ? between(-a, b)
               : shape == 1 ? between(0.0, b)
               : shape == 2 ? between(-a, 0.0)
                            : between(0.0, 0.0);
    }
    case 4: { // subnormal
        // The integers 1 to 2^52 are the patterns of the positive subnormals followed by the
        // smallest normal double, so 0 is left out and the border to the normal numbers is
        // included.
        const auto subnormal = [&] {
            return either_sign(
                rng, from_ordered(1 + static_cast<std::int64_t>(rng() % (std::uint64_t{1} << 52))));
        };
        return between(subnormal(), subnormal());
    }
    case 5: {
        // Sums, products and squares of such numbers overflow, so this tests that an upper bound
        // becomes infinite and a lower bound stays finite where it must.
        const double c = either_sign(rng, magnitude(rng, 250.0, 308.3));
        return from(rng, c, std::abs(c));
    }
    case 6: { // unbounded
        const double v = either_sign(rng, any_magnitude(rng));
        const int shape = below(rng, 3);
        return shape == 0 ? between(-inf, v) : shape == 1 ? between(v, inf) : between(-inf, inf);
    }
    default: // at small integers, where many functions are exact
        return from(rng, below(rng, 7) - 3, 1.0);
    }
}

// Where exp, sinh and cosh neither overflow nor underflow everywhere.
interval exponent_scale(rng_t &rng) { return from(rng, uniform(rng, -760.0, 760.0), 30.0); }

// c is positive and from moves at most c downwards, so the interval does not go below 0. A third
// of the starts lie in [0.5, 1.5], around the zero of the logarithm.
interval positive_scale(rng_t &rng) {
    const double c = below(rng, 3) == 0 ? 1.0 + uniform(rng, -0.5, 0.5) : any_magnitude(rng);
    return from(rng, c, c);
}

// Within a few ulps, or a little further, of k pi / 2: the sine's and cosine's extrema, the
// tangent's poles for odd k.
interval near_half_pi_multiple(rng_t &rng, bool odd) {
    // Small multiples half of the time, otherwise up to a million, where reducing the argument
    // costs more accuracy.
    double k = below(rng, 2) == 0 ? below(rng, 81) - 40 : std::round(uniform(rng, -1e6, 1e6));
    // Moves an even k up to the next odd number and leaves an odd one alone: 4 becomes 5, and -3
    // stays -3 because floor(-1.5) is -2.
    if (odd)
        k = 2.0 * std::floor(k / 2.0) + 1.0;
    const double c = nearest_half_pi_multiple(k);
    if (below(rng, 2) == 0)
        return between(ulps_away(c, below(rng, 9) - 4), ulps_away(c, below(rng, 9) - 4));
    // The width grows with |c|, since a fixed 1e-15 would vanish in the rounding of a large c. At
    // k = 1e6 it can reach about 1570 and then spans many periods.
    const double w = magnitude(rng, -15.0, -3.0) * std::max(1.0, std::abs(c));
    return between(c + uniform(rng, -w, w), c + uniform(rng, -w, w));
}

interval near_extremum(rng_t &rng) { return near_half_pi_multiple(rng, false); }
interval near_pole(rng_t &rng) { return near_half_pi_multiple(rng, true); }

// Exponents of power: integer points.
interval integer_exponent(rng_t &rng) {
    // Both signs and parities are needed: an even power folds an interval across 0, an odd one
    // does not, and a negative one is undefined at 0.
    static constexpr int exponents[] = {-16, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 15, 32};
    const double n = exponents[below(rng, std::size(exponents))];
    return between(n, n);
}

// Exponents of raise: within one truncation, straddling one, or at an integer.
interval real_exponent(rng_t &rng) {
    // Exponents are truncated towards 0, so those sharing the truncation m extend from m away from
    // 0: -2.7 goes with -2 and 2.7 with 2. For m = 0 they are taken upwards.
    const double m = below(rng, 11) - 5;
    const double f1 = uniform(rng, 0.0, 1.0), f2 = uniform(rng, 0.0, 1.0);
    const double away = m < 0 ? -1.0 : 1.0;
    switch (below(rng, 4)) {
    case 0:
        return between(m, m);
    case 1:
        return between(m + away * f1, m + away * f2);
    case 2:
        // For m = 2 this may be [1.4, 2.3], truncating to 1 and 2. Around m = 0 it does not
        // straddle a jump, because -0.6 and 0.3 both truncate to 0.
        return between(m - f1, m + f2);
    default:
        return between(m + away * f1, m + away * f1);
    }
}

// Sample points: the finite end points first, then evenly spaced and random points (uniform over
// the reals and over the doubles), the neighbours of the ends, 0, +-1 and the doubles nearest
// some multiples of pi / 2, all inside.
std::vector<double> samples(const interval &a, rng_t &rng) {
    const double lo = a.lower(), hi = a.upper();
    std::vector<double> s;
    if (std::isfinite(lo))
        s.push_back(lo);
    if (std::isfinite(hi) && hi != lo)
        s.push_back(hi);
    // A point has been added once above and has nothing inside.
    if (lo == hi)
        return s;
    // An infinite end is replaced by the largest finite double of its sign, so that the
    // interpolation below has numbers to work with.
    const double flo = std::max(lo, -max_double), fhi = std::min(hi, max_double);
    // Weighting both ends avoids the difference fhi - flo, which overflows when they are the
    // largest doubles of opposite sign. The clamp catches a rounding that would step outside.
    const auto at = [&](double t) { return std::clamp(flo * (1.0 - t) + fhi * t, flo, fhi); };
    std::vector<double> inner;
    for (int i = 1; i <= 60; ++i)
        inner.push_back(at(i / 61.0));
    // Drawing from the ordered integers gives each double the same chance, so tiny magnitudes are
    // reached that a uniform real would practically never hit.
    std::uniform_int_distribution<std::int64_t> any_double(ordered(flo), ordered(fhi));
    for (int i = 0; i < 20; ++i) {
        inner.push_back(at(uniform(rng, 0.0, 1.0)));
        inner.push_back(from_ordered(any_double(rng)));
    }
    // The rounding errors that matter are a few ulps, so the neighbours of the ends are tried. In
    // an interval narrower than three ulps min and max stop at the opposite end.
    for (int k = 1; k <= 3; ++k) {
        inner.push_back(std::min(fhi, ulps_away(flo, k)));
        inner.push_back(std::max(flo, ulps_away(fhi, -k)));
    }
    for (const double v : {0.0, 1.0, -1.0})
        inner.push_back(v);
    const double k1 = std::floor(flo / rigorous::half_pi_lower) - 1.0;
    const double k2 = std::ceil(fhi / rigorous::half_pi_lower) + 1.0;
    // Below 1e15 the numbers k are exact integers as doubles and k + 1 moves on. For k1 = 0 and k2
    // = 100 the loop visits 0 to 4 and then 96 to 100; its max prevents a short range from
    // stepping back.
    if (std::abs(k1) < 1e15 && std::abs(k2) < 1e15) {
        // The first and last few.
        for (double k = k1; k <= k2; k = k == k1 + 4.0 ? std::max(k + 1.0, k2 - 4.0) : k + 1.0) {
            const double c = nearest_half_pi_multiple(k);
            inner.insert(inner.end(), {c, rigorous::next_up(c), rigorous::next_down(c)});
        }
    }
    // unique removes only adjacent duplicates, so the sort has to come first.
    std::sort(inner.begin(), inner.end());
    inner.erase(std::unique(inner.begin(), inner.end()), inner.end());
    // Candidates such as 0, 1 and the multiples of pi / 2 were added without asking whether they
    // lie in the interval. The strict comparison discards those outside and keeps the end points
    // from appearing twice.
    for (const double v : inner) {
        if (v > flo && v < fhi)
            s.push_back(v);
    }
    return s;
}

// Pairs from two sample lists: every pair of end points, then the lists side by side, the second
// shuffled, the shorter repeated.
std::vector<std::pair<double, double>> sample_pairs(const interval &a, const interval &b,
                                                    rng_t &rng) {
    const std::vector<double> xs = samples(a, rng);
    std::vector<double> ys = samples(b, rng);
    std::vector<std::pair<double, double>> pairs;
    // Without this, the modulo below would divide by 0 for an empty list.
    if (xs.empty() || ys.empty())
        return pairs;
    // The ends of a bounded interval are the first two samples, so this covers all four corners,
    // where monotone operations take their extreme values.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, xs.size()); ++i) {
        for (std::size_t j = 0; j < std::min<std::size_t>(2, ys.size()); ++j)
            pairs.emplace_back(xs[i], ys[j]);
    }
    // The corners are already taken by position, so the order of ys is free now. Unshuffled, both
    // sorted lists would pair small values with small ones only.
    std::shuffle(ys.begin(), ys.end(), rng);
    // The longer list sets the count: a hundred values of x against the single y = 0 of a
    // one-argument operation give a hundred pairs.
    for (std::size_t i = 0; i < std::max(xs.size(), ys.size()); ++i)
        pairs.emplace_back(xs[i % xs.size()], ys[i % ys.size()]);
    return pairs;
}

// The operations: the rigorous one, its exact value at a point (false outside the domain), and
// generators of the arguments. A one-argument operation ignores the second, which is 0.

using exact_value = bool (*)(mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr y);

// An empty second list marks a one-argument operation; the messages and the flag test rely on
// that.
struct operation {
    const char *name;
    interval (*rigorous)(const interval &, const interval &);
    exact_value exact;
    std::vector<generator> first;
    std::vector<generator> second;
    // The second argument is power's integer exponent, not an interval operand.
    bool exponent_parameter = false;
};

// Gives a one-argument function the two-argument signature of the table.
template <interval (*f)(const interval &)> interval one(const interval &a, const interval &) {
    return f(a);
}

// For functions defined at every finite argument. MPFR's return value, the direction of the
// rounding, is not needed.
template <int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)>
bool everywhere(mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr) {
    f(out, x, MPFR_RNDN);
    return true;
}

template <int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t)>
bool everywhere2(mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr y) {
    f(out, x, y, MPFR_RNDN);
    return true;
}

// x^k, 0^0 = 1, undefined for 0 to a negative k.
bool integer_power(mpfr_ptr out, mpfr_srcptr x, long k) {
    // MPFR would return an infinity for 0 to a negative power, so this case is caught before the
    // call. 0^0 needs no case of its own, since mpfr_pow_si returns 1.
    if (mpfr_zero_p(x) && k < 0)
        return false;
    mpfr_pow_si(out, x, k, MPFR_RNDN);
    return true;
}

// Built on the first call. A row's position is its test parameter and enters the seeds, so
// inserting a row changes the random intervals of those after it.
const std::vector<operation> &operations() {
    static const std::vector<operation> table = {
        {"add", rigorous::add, everywhere2<mpfr_add>, {any_scale}, {any_scale}},
        {"subtract", rigorous::subtract, everywhere2<mpfr_sub>, {any_scale}, {any_scale}},
        {"multiply", rigorous::multiply, everywhere2<mpfr_mul>, {any_scale}, {any_scale}},
        {"divide",
         rigorous::divide,
         [](mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr y) {
             if (mpfr_zero_p(y))
                 return false;
             mpfr_div(out, x, y, MPFR_RNDN);
             return true;
         },
         {any_scale},
         {any_scale}},
        {"power",
         [](const interval &a, const interval &n) {
             // integer_exponent supplies points at whole numbers, so the lower bound is the
             // exponent and the cast loses nothing.
             return rigorous::power(a, static_cast<int>(n.lower()));
         },
         [](mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr n) {
             return integer_power(out, x, mpfr_get_si(n, MPFR_RNDN));
         },
         {any_scale, any_scale, positive_scale},
         {integer_exponent},
         true},
        {"raise",
         rigorous::raise,
         [](mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr y) {
             // MPFR_RNDZ truncates towards 0 like the exponents of raise: 2.7 acts as 2 and -2.7
             // as -2.
             return integer_power(out, x, mpfr_get_si(y, MPFR_RNDZ));
         },
         {any_scale, exponent_scale},
         {real_exponent}},
        {"negate", one<rigorous::negate>, everywhere<mpfr_neg>, {any_scale}, {}},
        {"square", one<rigorous::square>, everywhere<mpfr_sqr>, {any_scale}, {}},
        {"sqrt",
         one<rigorous::sqrt>,
         [](mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr) {
             // Zero is inside the domain here, in contrast to the logarithm below.
             if (mpfr_sgn(x) < 0)
                 return false;
             mpfr_sqrt(out, x, MPFR_RNDN);
             return true;
         },
         {any_scale, positive_scale},
         {}},
        {"exp", one<rigorous::exp>, everywhere<mpfr_exp>, {any_scale, exponent_scale}, {}},
        {"ln",
         one<rigorous::ln>,
         [](mpfr_ptr out, mpfr_srcptr x, mpfr_srcptr) {
             if (mpfr_sgn(x) <= 0)
                 return false;
             mpfr_log(out, x, MPFR_RNDN);
             return true;
         },
         {any_scale, positive_scale},
         {}},
        {"sin", one<rigorous::sin>, everywhere<mpfr_sin>, {any_scale, near_extremum}, {}},
        {"cos", one<rigorous::cos>, everywhere<mpfr_cos>, {any_scale, near_extremum}, {}},
        {"tan", one<rigorous::tan>, everywhere<mpfr_tan>, {any_scale, near_pole}, {}},
        {"atan", one<rigorous::atan>, everywhere<mpfr_atan>, {any_scale}, {}},
        {"sinh", one<rigorous::sinh>, everywhere<mpfr_sinh>, {any_scale, exponent_scale}, {}},
        {"cosh", one<rigorous::cosh>, everywhere<mpfr_cosh>, {any_scale, exponent_scale}, {}},
    };
    return table;
}

// A generator listed twice is chosen twice as often: power draws from any_scale two times out of
// three.
interval pick(const std::vector<generator> &generators, rng_t &rng) {
    if (generators.empty())
        return between(0.0, 0.0);
    return generators[static_cast<std::size_t>(below(rng, static_cast<int>(generators.size())))](
        rng);
}

class rigorous_operation : public testing::TestWithParam<std::size_t> {};

// Two directions are tested: no exact value may be missing, and the empty and partial flags must
// agree with what the samples show. The seed is fixed for each operation, so a failure can be
// repeated.
TEST_P(rigorous_operation, HoldsTheExactValuesOverRandomIntervals) {
    const operation &op = operations()[GetParam()];
    rng_t rng(0x9e3779b97f4a7c15u + GetParam());
    big x, y, v;
    int failures = 0;
    long checked = 0;
    for (int c = 0; c < 2000 && failures < 5; ++c) {
        const interval a = pick(op.first, rng);
        const interval b = pick(op.second, rng);
        const interval got = op.rigorous(a, b);
        const std::string where = std::string(op.name) + " of " + text(a) +
                                  (op.second.empty() ? "" : " and " + text(b)) + " gave " +
                                  text(got);
        // Written as a negation so that a NaN bound, for which each comparison is false, is
        // reported as well.
        if (!got.empty && !(got.lower() <= got.upper())) {
            ADD_FAILURE() << where << ": bounds out of order";
            ++failures;
            continue;
        }
        int defined = 0, undefined = 0;
        for (const auto &[sx, sy] : sample_pairs(a, b, rng)) {
            mpfr_set_d(x, sx, MPFR_RNDN);
            mpfr_set_d(y, sy, MPFR_RNDN);
            if (!op.exact(v, x, y)) {
                ++undefined;
                continue;
            }
            ++defined;
            // One missing value condemns the interval, so the remaining points are skipped to keep
            // the log short.
            if (!holds(got, v)) {
                ADD_FAILURE() << where << ", missing the value " << text(v) << " at " << text(sx)
                              << (op.second.empty() ? "" : ", " + text(sy));
                ++failures;
                break;
            }
        }
        checked += defined;
        // raise documents the whole line, flagged partial, for exponents that truncate to
        // different integers, whatever the base.
        const bool jumps = op.rigorous == rigorous::raise &&
                           std::trunc(b.lower()) != std::trunc(b.upper()) && got.partial &&
                           got.lower() == -inf && got.upper() == inf;
        // A result is expected to be empty when no sample is defined, as for sqrt over [-2, -1].
        // The exception covers, for example, base 0 with exponents in [-2.5, -1.5]: undefined
        // throughout, yet raise may answer with the whole line.
        if (defined == 0 && !got.empty && !jumps) {
            ADD_FAILURE() << where << ", defined at none of its sample points";
            ++failures;
        }
        // The converse is not tested: a partial flag without an undefined sample is allowed,
        // because the samples may have missed the gap.
        if (defined > 0 && undefined > 0 && !got.partial) {
            ADD_FAILURE() << where << ", undefined at " << undefined << " of its sample points";
            ++failures;
        }
    }
    // Fails if the generators produce so few defined points that the loop above would pass without
    // proving anything. It amounts to 25 points for each of the 2000 intervals.
    EXPECT_GT(checked, 50000) << op.name;
}

// Empty operands give empty results and partial ones partial results.
TEST_P(rigorous_operation, PassesOnTheEmptyAndPartialFlags) {
    const operation &op = operations()[GetParam()];
    rng_t rng(GetParam());
    for (int c = 0; c < 50; ++c) {
        const interval a = pick(op.first, rng);
        const interval b = pick(op.second, rng);
        // A one-argument operation gets the point 0 as b here, so the empty first operand decides
        // the result.
        EXPECT_TRUE(op.rigorous(rigorous::nothing(), b).empty) << op.name << " " << text(b);
        interval partial_a = a;
        partial_a.partial = true;
        const interval got = op.rigorous(partial_a, b);
        // Empty is accepted as well, because the random interval may lie wholly outside the
        // domain.
        EXPECT_TRUE(got.empty || got.partial) << op.name << " " << text(a) << " " << text(b);
        // The exponent of power is reduced to an int before the call, which would lose its flags,
        // so they are not tested for it.
        if (!op.second.empty() && !op.exponent_parameter) {
            EXPECT_TRUE(op.rigorous(a, rigorous::nothing()).empty) << op.name << " " << text(a);
            interval partial_b = b;
            partial_b.partial = true;
            const interval got_b = op.rigorous(a, partial_b);
            EXPECT_TRUE(got_b.empty || got_b.partial)
                << op.name << " " << text(a) << " " << text(b);
        }
    }
}

std::vector<std::size_t> operation_indices() {
    std::vector<std::size_t> indices(operations().size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = i;
    return indices;
}

// The names become part of the test names and must be distinct and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rigorous, rigorous_operation, testing::ValuesIn(operation_indices()),
                         [](const testing::TestParamInfo<std::size_t> &info) {
                             return std::string(operations()[info.param].name);
                         });

// Random formulas: node sequences made here, so that constants carry the side of their decimal,
// power takes exponents that are not integers, and variables have names other than x and y.

struct formula {
    // Children stand before their parent and the root is last, so one pass from front to back
    // evaluates the formula.
    node_sequence nodes;
    // For each node: the decimal a constant was read from, empty for an exact double.
    std::vector<std::string> decimals;
};

// Builds formulas recursively, appending each node after its children. It keeps a reference to the
// generator, which must outlive it and is shared with the caller's other draws.
class formula_grower {
  public:
    explicit formula_grower(rng_t &rng) : rng(rng) {}

    formula next(int depth) {
        // The previous call moved its formula out, which leaves the member in an unspecified
        // state, so it is reset first.
        grown = {};
        grow(depth);
        return std::move(grown);
    }

  private:
    rng_t &rng;
    formula grown;

    // Nodes and decimals grow together, so the same index is valid in both. The returned index is
    // what a parent stores as its child; unlike a pointer it survives a reallocation.
    int push(Node n, const std::string &decimal = {}) {
        n.index = static_cast<std::int32_t>(grown.nodes.size());
        grown.nodes.push_back(n);
        grown.decimals.push_back(decimal);
        return n.index;
    }

    int grow(int depth) {
        // Depth 0 forces a leaf and ends the recursion; the chance of one in five makes the
        // branches uneven.
        if (depth == 0 || below(rng, 5) == 0)
            return below(rng, 3) == 0 ? constant() : variable();
        // Every kind but the two leaves, which come first.
        const node_kind &row = node_kinds[2 + static_cast<std::size_t>(
                                                  below(rng, static_cast<int>(node_op_count) - 2))];
        Node n;
        n.kind = row.kind;
        n.left = grow(depth - 1);
        if (row.children == 2) {
            // Two powers in three get a written exponent. An arbitrary formula as exponent is
            // often huge or so close to an integer that the judge has to give up.
            const bool fixed_exponent = row.op == node_op::power && below(rng, 3) != 0;
            n.right = fixed_exponent ? decimal(exponents[below(rng, std::size(exponents))])
                                     : grow(depth - 1);
        }
        return push(n);
    }

    // The names other than x all stand for the second variable; exact_formula gives them the value
    // of y.
    int variable() {
        static const char *const names[] = {"x", "y", "t", "xy"};
        Node n;
        n.kind = kind_of(node_op::variable);
        std::strcpy(n.name, names[below(rng, std::size(names))]);
        return push(n);
    }

    static constexpr const char *exponents[] = {"-3", "-2", "-1",  "0",    "1",
                                                "2",  "3",  "2.5", "-1.5", "0.5"};

    // The written text is kept beside the double, so the judge evaluates the decimal itself and an
    // enclosure of the double alone would be caught.
    int decimal(const char *written) {
        Node n;
        n.kind = kind_of(node_op::constant);
        const auto [value, rounding] = read_decimal(written);
        n.value = value;
        n.rounding = static_cast<signed char>(rounding);
        return push(n, written);
    }

    int constant() {
        static const char *const decimals[] = {"0.1",  "0.7",     "3",      "2.5",   "1e-3",
                                               "-1.5", "6.02e23", "1e-310", "0.3333"};
        // A third of the constants are plain doubles without a decimal; their value counts as
        // exact and their rounding is left untouched.
        if (below(rng, 3) == 0) {
            Node n;
            n.kind = kind_of(node_op::constant);
            n.value = uniform(rng, -5.0, 5.0);
            return push(n);
        }
        return decimal(decimals[below(rng, std::size(decimals))]);
    }
};

// The caller counts undefined points, which call for the partial flag, and ignores unchecked ones.
enum class outcome { value, undefined, unchecked };

// The value of f at (x, y) in values.back(): undefined where an operation is outside its domain,
// unchecked where the judge cannot be trusted or would be slow (overflow, an exponent within its
// rounding of an integer, the trigonometric functions of numbers beyond 2^1100).
outcome exact_formula(const formula &f, mpfr_srcptr x, mpfr_srcptr y, std::vector<big> &values) {
    // MPFR's flags are global and stay set until cleared. An overflow at an earlier point would
    // otherwise make this one unchecked too.
    mpfr_clear_flags();
    for (std::size_t i = 0; i < f.nodes.size(); ++i) {
        const Node &n = f.nodes[i];
        // values is reused from point to point. After an early return the later entries still
        // belong to an earlier point, so the last one may be read only when the outcome is value.
        mpfr_ptr r = values[i];
        mpfr_srcptr l = n.left >= 0
                            ? static_cast<mpfr_srcptr>(values[static_cast<std::size_t>(n.left)])
                            : nullptr;
        mpfr_srcptr rr = n.right >= 0
                             ? static_cast<mpfr_srcptr>(values[static_cast<std::size_t>(n.right)])
                             : nullptr;
        const node_op op = op_of(n.kind);
        const bool trigonometric = op == node_op::sin || op == node_op::cos || op == node_op::tan;
        // The exponent of a zero is undefined in MPFR, so zero is excluded first. Doubles stay
        // below 2^1024, so the variables themselves pass; only intermediate results are stopped
        // here.
        if (trigonometric && !mpfr_zero_p(l) && mpfr_get_exp(l) > 1100)
            return outcome::unchecked;
        switch (op) {
        case node_op::constant:
            if (f.decimals[i].empty())
                mpfr_set_d(r, n.value, MPFR_RNDN);
            else
                mpfr_set_str(r, f.decimals[i].c_str(), 10, MPFR_RNDN);
            break;
        case node_op::variable:
            mpfr_set(r, std::strcmp(n.name, "x") == 0 ? x : y, MPFR_RNDN);
            break;
        case node_op::add:
            mpfr_add(r, l, rr, MPFR_RNDN);
            break;
        case node_op::subtract:
            mpfr_sub(r, l, rr, MPFR_RNDN);
            break;
        case node_op::multiply:
            mpfr_mul(r, l, rr, MPFR_RNDN);
            break;
        case node_op::divide:
            if (mpfr_zero_p(rr))
                return outcome::undefined;
            mpfr_div(r, l, rr, MPFR_RNDN);
            break;
        case node_op::power: {
            // Keeps the truncated exponent within 32 bits, which a long holds on each platform.
            if (mpfr_cmpabs_ui(rr, 2147483647) >= 0)
                return outcome::unchecked;
            // The distance to the nearest integer decides whether truncation can be relied on. An
            // exact 3 that was computed as slightly less would truncate to 2, so a distance that
            // is not 0 but below 2^-151 is given up. A distance of exactly 0 is taken as an
            // integer.
            big distance;
            mpfr_rint(distance, rr, MPFR_RNDN);
            mpfr_sub(distance, rr, distance, MPFR_RNDN);
            if (!mpfr_zero_p(distance) && mpfr_get_exp(distance) < -150)
                return outcome::unchecked;
            if (!integer_power(r, l, mpfr_get_si(rr, MPFR_RNDZ)))
                return outcome::undefined;
            break;
        }
        case node_op::negate:
            mpfr_neg(r, l, MPFR_RNDN);
            break;
        case node_op::sin:
            mpfr_sin(r, l, MPFR_RNDN);
            break;
        case node_op::cos:
            mpfr_cos(r, l, MPFR_RNDN);
            break;
        case node_op::sinh:
            mpfr_sinh(r, l, MPFR_RNDN);
            break;
        case node_op::cosh:
            mpfr_cosh(r, l, MPFR_RNDN);
            break;
        case node_op::tan:
            mpfr_tan(r, l, MPFR_RNDN);
            break;
        case node_op::atan:
            mpfr_atan(r, l, MPFR_RNDN);
            break;
        case node_op::exp:
            mpfr_exp(r, l, MPFR_RNDN);
            break;
        case node_op::ln:
            if (mpfr_sgn(l) <= 0)
                return outcome::undefined;
            mpfr_log(r, l, MPFR_RNDN);
            break;
        case node_op::sqrt:
            if (mpfr_sgn(l) < 0)
                return outcome::undefined;
            mpfr_sqrt(r, l, MPFR_RNDN);
            break;
        case node_op::square:
            mpfr_sqr(r, l, MPFR_RNDN);
            break;
        case node_op::unknown:
            return outcome::unchecked;
        }
        // Tested after each node, because a later operation could hide the damage: a tiny positive
        // value that underflowed to 0 would look like a division by 0 or a logarithm outside its
        // domain.
        if (!mpfr_number_p(r) || mpfr_overflow_p() || mpfr_underflow_p())
            return outcome::unchecked;
    }
    return outcome::value;
}

// The sides are mostly of moderate size, unlike those of any_scale, so that nested formulas often
// stay within what the judge can evaluate.
interval box_side(rng_t &rng) {
    switch (below(rng, 5)) {
    case 0:
        return from(rng, uniform(rng, -4.0, 4.0), 4.0);
    case 1: { // straddling 0
        const double a = magnitude(rng, -8.0, 0.5), b = magnitude(rng, -8.0, 0.5);
        return between(-a, b);
    }
    case 2: {
        const double c = either_sign(rng, magnitude(rng, -30.0, 30.0));
        return from(rng, c, std::abs(c));
    }
    case 3:
        return from(rng, below(rng, 5) - 2, 1.0);
    default:
        return between(uniform(rng, -3.0, 3.0), uniform(rng, -3.0, 3.0));
    }
}

// The whole formula is judged at once, which also tests how flags and rounding pass from node to
// node. Growing, boxes and samples draw from one seeded generator, so the run is repeatable.
TEST(RigorousFormulas, HoldTheirExactValuesOverRandomBoxes) {
    rng_t rng(20240611);
    formula_grower grower(rng);
    big x, y;
    // Counts the nodes of each kind in formulas that had at least one defined sample.
    std::array<int, node_op_count> checked_kinds{};
    int failures = 0;
    long checked = 0;
    for (int c = 0; c < 1200 && failures < 5; ++c) {
        const formula f = grower.next(1 + below(rng, 4));
        const interval bx = box_side(rng), by = box_side(rng);
        expression e;
        e.nodes = f.nodes;
        const interval got = rigorous::eval(e, bx, by);
        const std::string where = infix_text(f.nodes, static_cast<int>(f.nodes.size()) - 1) +
                                  " over x in " + text(bx) + ", y in " + text(by) + " gave " +
                                  text(got);
        // One number for each node, created at full size because these numbers cannot be moved.
        std::vector<big> values(f.nodes.size());
        int defined = 0, undefined = 0;
        for (const auto &[sx, sy] : sample_pairs(bx, by, rng)) {
            mpfr_set_d(x, sx, MPFR_RNDN);
            mpfr_set_d(y, sy, MPFR_RNDN);
            const outcome o = exact_formula(f, x, y, values);
            undefined += o == outcome::undefined;
            if (o != outcome::value)
                continue;
            ++defined;
            // The root is the last node, so its value is at the back.
            if (!holds(got, values.back())) {
                ADD_FAILURE() << where << ", missing the value " << text(values.back())
                              << " at x = " << text(sx) << ", y = " << text(sy);
                ++failures;
                break;
            }
        }
        checked += defined;
        // Unlike the test of single operations, this does not demand an empty result when no
        // sample is defined. Intervals treat repeated variables as independent, so a formula may
        // come back wider than its exact range.
        if (defined > 0 && got.empty) {
            ADD_FAILURE() << where << ", defined at " << defined << " sample points";
            ++failures;
        }
        if (defined > 0 && undefined > 0 && !got.partial) {
            ADD_FAILURE() << where << ", undefined at " << undefined << " sample points";
            ++failures;
        }
        if (defined > 0) {
            for (const Node &n : f.nodes)
                ++checked_kinds[static_cast<std::size_t>(op_of(n.kind))];
        }
    }
    EXPECT_GT(checked, 50000);
    // Guards the coverage: a kind that is rarely drawn, or mostly in undefined formulas, would
    // otherwise go untested without notice.
    for (const node_kind &row : node_kinds)
        EXPECT_GT(checked_kinds[static_cast<std::size_t>(row.op)], 20) << row.kind;
}

// Tightness: narrow intervals where the function is monotone, the distance of each bound from the
// correctly rounded bound of the exact range.

double exponent_start(rng_t &rng) {
    // The first range nearly fills that of exp: exp(709.7) is just below the largest double, and
    // exp(-745) is smaller than the smallest subnormal. The other half reaches the tiny arguments
    // where exp is close to 1.
    return below(rng, 2) == 0 ? uniform(rng, -745.0, 709.7)
                              : either_sign(rng, magnitude(rng, -300.0, 1.0));
}

double positive_start(rng_t &rng) {
    // A quarter of the starts lie within 0.1 of 1, where the logarithm is close to 0 and a fixed
    // absolute error would be many ulps.
    return below(rng, 4) == 0 ? 1.0 + either_sign(rng, magnitude(rng, -16.0, -1.0))
                              : any_magnitude(rng);
}

double any_start(rng_t &rng) { return either_sign(rng, any_magnitude(rng)); }

// Away from the points k pi / 2 of the given parity (1 odd, 0 even): the sine's and tangent's are
// odd, the cosine's even.
template <int parity> double trigonometric_start(rng_t &rng) {
    // Draws again until the number is acceptable. For v = 3.1415, k is 2: the sine accepts it,
    // since its extrema are at odd k, and the cosine rejects it for being within 1e-3 of pi.
    for (;;) {
        const int scale = below(rng, 3);
        const double v = scale == 0   ? uniform(rng, -1e5, 1e5)
                         : scale == 1 ? uniform(rng, -10.0, 10.0)
                                      : either_sign(rng, magnitude(rng, -300.0, 0.0));
        const double k = std::nearbyint(v / rigorous::half_pi_lower);
        // fmod keeps the sign of a negative k, so -3 gives -1 and needs the absolute value to
        // count as odd.
        const bool same_parity = std::abs(std::fmod(k, 2.0)) == parity;
        // The margin of 1e-3 is far wider than the few ulps later added to v, so the interval
        // stays on one side of the extremum or pole.
        if (!same_parity || std::abs(v - k * rigorous::half_pi_lower) > 1e-3)
            return v;
    }
}

struct monotone_function {
    const char *name;
    interval (*rigorous)(const interval &);
    int (*exact)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
    double (*start)(rng_t &);
};

// The exact f(v) rounded to a double in the direction rnd.
double rounded(const monotone_function &f, double v, mpfr_rnd_t rnd) {
    big x, r;
    mpfr_set_d(x, v, MPFR_RNDN);
    // Rounding twice, to 200 bits and then to a double, is harmless because both go in the same
    // direction. Rounding to nearest twice could end on the wrong neighbour.
    f.exact(r, x, rnd);
    return mpfr_get_d(r, rnd);
}

// For a monotone function the exact range is given by its two ends, so the ideal bounds can be
// computed and the excess measured in ulps.
TEST(RigorousTightness, NarrowIntervalsOfMonotoneFunctions) {
    static const monotone_function functions[] = {
        {"exp", rigorous::exp, mpfr_exp, exponent_start},
        {"ln", rigorous::ln, mpfr_log, positive_start},
        {"atan", rigorous::atan, mpfr_atan, any_start},
        {"sinh", rigorous::sinh, mpfr_sinh, exponent_start},
        {"sqrt", rigorous::sqrt, mpfr_sqrt, positive_start},
        {"sin", rigorous::sin, mpfr_sin, trigonometric_start<1>},
        {"cos", rigorous::cos, mpfr_cos, trigonometric_start<0>},
        {"tan", rigorous::tan, mpfr_tan, trigonometric_start<1>},
    };
    rng_t rng(7);
    for (const monotone_function &f : functions) {
        std::int64_t worst_below = 0, worst_above = 0;
        for (int c = 0; c < 3000; ++c) {
            const double a1 = f.start(rng);
            const double a2 = ulps_away(a1, below(rng, 5));
            const interval got = f.rigorous(between(a1, a2));
            // Both ends are evaluated because the function may be falling, as the cosine is on [0,
            // pi].
            const double lo = std::min(rounded(f, a1, MPFR_RNDD), rounded(f, a2, MPFR_RNDD));
            const double hi = std::max(rounded(f, a1, MPFR_RNDU), rounded(f, a2, MPFR_RNDU));
            // Positive when the returned bound is further out than the ideal one: one double too
            // low gives 1. A negative number means that the range is not covered, so the test
            // below rejects both signs of error.
            const std::int64_t under = ordered(lo) - ordered(got.lower());
            const std::int64_t over = ordered(got.upper()) - ordered(hi);
            ASSERT_FALSE(got.empty) << f.name;
            EXPECT_TRUE(under >= 0 && under <= 5 && over >= 0 && over <= 5)
                << f.name << " of [" << text(a1) << ", " << text(a2) << "] gave " << text(got)
                << ", the correctly rounded range being [" << text(lo) << ", " << text(hi) << "]";
            worst_below = std::max(worst_below, under);
            worst_above = std::max(worst_above, over);
        }
        // The worst distances are also printed when the test passes, so that a loss of accuracy
        // within the limit of 5 can be noticed.
        std::printf("tightness %-4s: at most %lld ulps below, %lld ulps above\n", f.name,
                    static_cast<long long>(worst_below), static_cast<long long>(worst_above));
        RecordProperty(std::string("ulps_outside_") + f.name,
                       static_cast<int>(std::max(worst_below, worst_above)));
    }
}

// Cases by hand.

// The decimal's rounding to 200 bits lies in v; it cannot cross a double that the decimal does not.
bool encloses_decimal(const interval &v, const char *decimal) {
    big exact;
    mpfr_set_str(exact, decimal, 10, MPFR_RNDN);
    return holds(v, exact);
}

// numerator / denominator lies in v, compared exactly: the products of the bounds by the
// denominator need far fewer than 200 bits.
bool encloses_ratio(const interval &v, long numerator, unsigned long denominator) {
    // For 1/10 this asks whether lo * 10 <= 1 <= hi * 10. The denominator is positive, so
    // multiplying keeps the direction of the inequalities. No decimal is read, which makes it
    // independent of encloses_decimal.
    big lo, hi;
    mpfr_set_d(lo, v.lower(), MPFR_RNDN);
    mpfr_set_d(hi, v.upper(), MPFR_RNDN);
    mpfr_mul_ui(lo, lo, denominator, MPFR_RNDN);
    mpfr_mul_ui(hi, hi, denominator, MPFR_RNDN);
    return !v.empty && mpfr_cmp_si(lo, numerator) <= 0 && mpfr_cmp_si(hi, numerator) >= 0;
}

TEST(RigorousCases, DecimalConstantsHoldTheirDecimal) {
    for (const char *decimal : {"0.1", "0.7", "2.1", "-0.3", "1e-310", "3.14159", "1e22", "0.5"}) {
        const auto [value, rounding] = read_decimal(decimal);
        const interval got = rigorous::constant(value, rounding);
        EXPECT_TRUE(encloses_decimal(got, decimal)) << decimal << " gave " << text(got);
        if (std::strcmp(decimal, "0.1") == 0) {
            EXPECT_TRUE(encloses_ratio(got, 1, 10)) << text(got);
        }
        if (rounding != 0) {
            // With the side reversed, the interval lies on the other side of the double and must
            // miss the decimal. A constant widened both ways would pass the first check but not
            // this one.
            EXPECT_FALSE(encloses_decimal(rigorous::constant(value, -rounding), decimal))
                << decimal << ": the side of the decimal is not read";
            // The enclosure may be one step wide and no more: for 0.1 it runs from the double
            // below up to the value itself.
            EXPECT_EQ(got.upper(), rigorous::next_up(got.lower())) << decimal;
        } else {
            EXPECT_EQ(got.lower(), value) << decimal;
            EXPECT_EQ(got.upper(), value) << decimal;
        }
    }
}

TEST(RigorousCases, ProductOfDecimalConstantsHoldsTheExactProduct) {
    // 0.7 * 3 rounds to a double below 2.1.
    expression e;
    for (const char *decimal : {"0.7", "3"}) {
        Node n;
        n.kind = kind_of(node_op::constant);
        n.index = static_cast<std::int32_t>(e.nodes.size());
        const auto [value, rounding] = read_decimal(decimal);
        n.value = value;
        n.rounding = static_cast<signed char>(rounding);
        e.nodes.push_back(n);
    }
    // The links are the positions of the two constants pushed in the loop, and its own index 2 is
    // its place in the sequence.
    Node times;
    times.kind = kind_of(node_op::multiply);
    times.index = 2;
    times.left = 0;
    times.right = 1;
    e.nodes.push_back(times);
    // The formula has no variable, so the box has no influence.
    const interval got = rigorous::eval(e, between(0.0, 0.0), between(0.0, 0.0));
    EXPECT_TRUE(encloses_ratio(got, 21, 10)) << text(got);
}

TEST(RigorousCases, OutsideTheDomain) {
    // Dividing by exactly 0 is undefined for each numerator, 0 and the whole line included, so the
    // result is empty and not infinite.
    for (const interval &a : {between(1.0, 2.0), between(0.0, 0.0), between(-inf, inf)})
        EXPECT_TRUE(rigorous::divide(a, between(0.0, 0.0)).empty) << text(a);
    EXPECT_TRUE(rigorous::ln(between(-2.0, -1.0)).empty);
    // Touching 0 is not enough for the logarithm, whose domain excludes it.
    EXPECT_TRUE(rigorous::ln(between(-2.0, 0.0)).empty);
    EXPECT_TRUE(rigorous::sqrt(between(-2.0, -1.0)).empty);
    EXPECT_TRUE(rigorous::power(between(0.0, 0.0), -2).empty);

    // The part in the domain, [0, 4], gives the result, and the flag records that the rest was
    // lost. This root is not negative, unlike the two-sided one in interval_functions_test.cpp.
    // The lower bound 0 is exact; the upper one may be rounded outwards, hence the weaker
    // comparison.
    const interval root = rigorous::sqrt(between(-1.0, 4.0));
    EXPECT_FALSE(root.empty);
    EXPECT_EQ(root.lower(), 0.0);
    EXPECT_GE(root.upper(), 2.0);
    EXPECT_TRUE(root.partial);
}

// No double is exactly a pole, so random sampling finds the tangent defined everywhere and cannot
// demand the partial flag. The intervals hold pi/2, twice, and -3 pi/2 = -4.712, and the last one
// is wider than a period.
TEST(RigorousCases, TangentOverAPoleIsTheWholeLine) {
    for (const interval &a :
         {between(1.5, 1.6), between(rigorous::half_pi_lower, rigorous::half_pi_upper),
          between(-4.8, -4.7), between(1e6, 1e6 + 4)}) {
        const interval got = rigorous::tan(a);
        EXPECT_EQ(got.lower(), -inf) << text(a);
        EXPECT_EQ(got.upper(), inf) << text(a);
        EXPECT_TRUE(got.partial) << text(a);
    }
}

} // namespace

} // namespace vantrelo
