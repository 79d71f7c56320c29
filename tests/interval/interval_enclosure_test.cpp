// f(point) lies in F(interval) for random operands and every operation, up to the rounding of the
// bounds (they are not rounded outward): a relative 1e-12, taken against max(|f|, 1).
#include "interval/interval.h"
#include "interval_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace vantrelo {

namespace {

// Intervals or pairs drawn for each operation. With seven samples per interval, a binary operation
// makes up to 400 * 7 * 7 = 19600 checks.
constexpr int rounds = 400;

// Draws intervals and sample points from one generator with a fixed seed, so a failure repeats on
// the next run. Each draw advances the shared state: adding one shifts what later draws return.
class operands {
  public:
    explicit operands(unsigned seed) : rng(seed) {}

    // Points, narrow, middling and wide intervals, and intervals straddling 0, within about
    // [-scale, scale].
    interval next(double scale) {
        std::uniform_real_distribution<double> any(-scale, scale);
        std::uniform_real_distribution<double> positive(0.0, scale);
        switch (rng() % 5) {
        case 0:
            return interval(any(rng));
        case 1: {
            const double c = any(rng);
            // The width follows the size of c, about 1e-6 at c = 999, and the added 1 keeps it
            // above zero when c is near 0.
            return interval(c, c + (std::fabs(c) + 1.0) * 1e-9);
        }
        case 2: {
            const double c = any(rng);
            // The width is at most a tenth of the scale, so the upper bound can pass the scale by
            // that much: up to about 1100 for a scale of 1000.
            return interval(c, c + 0.1 * positive(rng));
        }
        case 3:
            // The larger draw may come first, so this case relies on the constructor accepting its
            // bounds in either order.
            return interval(any(rng), any(rng));
        default:
            return interval(-positive(rng), positive(rng));
        }
    }

    // Both bounds and values in between.
    std::vector<double> samples(const interval &a) {
        std::vector<double> values = {a.lower(), a.upper()};
        std::uniform_real_distribution<double> t(0.0, 1.0);
        for (int i = 0; i < 5; ++i) {
            // Rounding can carry lower + t * width just past the upper bound; the cap keeps the
            // sample inside the interval, which the exact membership checks need.
            values.push_back(std::min(a.upper(), a.lower() + t(rng) * a.width()));
        }
        return values;
    }

  private:
    std::mt19937 rng;
};

testing::AssertionResult encloses(const interval &r, double v) {
    // Infinite and NaN values are not judged, such as 1/0, the logarithm of 0 or a negative power
    // of 0.
    if (!std::isfinite(v)) {
        return testing::AssertionSuccess();
    }
    // The slack is 1e-6 for a value of 1e6 but never drops below 1e-12, so results near 0 left by
    // cancellation are not held to a tiny relative error.
    const double slack = 1e-12 * std::max(std::fabs(v), 1.0);
    // An empty result misses every finite value, whatever bounds it still stores.
    if (!r.empty && r.lower() - slack <= v && v <= r.upper() + slack) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << testing::PrintToString(r) << " misses " << v;
}

struct unary_op {
    const char *name;
    // Passed to operands::next. sinh and cosh use 30 because at 1000 they overflow, and infinite
    // values would go unjudged.
    double scale;
    std::function<interval(const interval &)> enclosure;
    // The true values at a point; none where the function is undefined.
    std::function<std::vector<double>(double)> values;
};

std::vector<double> unless_nan(double v) {
    return std::isnan(v) ? std::vector<double>{} : std::vector<double>{v};
}

std::vector<unary_op> unary_ops() {
    // sqrt lists both roots because its enclosure is two-sided, [4, 9] giving [-3, 3]; with the
    // positive root alone, a wrong lower bound would pass unnoticed.
    std::vector<unary_op> ops = {
        {"negation", 1e3, [](const interval &a) { return -a; },
         [](double v) { return unless_nan(-v); }},
        {"abs", 1e3, [](const interval &a) { return abs(a); },
         [](double v) { return unless_nan(std::fabs(v)); }},
        {"sqrt", 1e3, [](const interval &a) { return sqrt(a); },
         [](double v) {
             return v < 0.0 ? std::vector<double>{}
                            : std::vector<double>{std::sqrt(v), -std::sqrt(v)};
         }},
        {"log", 1e3, [](const interval &a) { return log(a); },
         [](double v) { return unless_nan(std::log(v)); }},
        {"sin", 100.0, [](const interval &a) { return sin(a); },
         [](double v) { return unless_nan(std::sin(v)); }},
        {"cos", 100.0, [](const interval &a) { return cos(a); },
         [](double v) { return unless_nan(std::cos(v)); }},
        {"sinh", 30.0, [](const interval &a) { return sinh(a); },
         [](double v) { return unless_nan(std::sinh(v)); }},
        {"cosh", 30.0, [](const interval &a) { return cosh(a); },
         [](double v) { return unless_nan(std::cosh(v)); }},
        {"tan", 100.0, [](const interval &a) { return tan(a); },
         [](double v) { return unless_nan(std::tan(v)); }},
        {"atan", 1e3, [](const interval &a) { return atan(a); },
         [](double v) { return unless_nan(std::atan(v)); }},
    };
    // These exponents cover negative, zero and positive powers of both parities. The lambdas
    // outlive the loop, so n must be captured by value.
    for (int n = -4; n <= 6; ++n) {
        ops.push_back({"power", 10.0, [n](const interval &a) { return power(a, n); },
                       [n](double v) { return unless_nan(std::pow(v, n)); }});
    }
    return ops;
}

TEST(IntervalEnclosure, UnaryFunctions) {
    operands random(7);
    for (const unary_op &op : unary_ops()) {
        SCOPED_TRACE(op.name);
        for (int round = 0; round < rounds; ++round) {
            const interval a = random.next(op.scale);
            const interval r = op.enclosure(a);
            for (const double v : random.samples(a)) {
                for (const double f : op.values(v)) {
                    ASSERT_TRUE(encloses(r, f))
                        << op.name << " of " << testing::PrintToString(a) << " at " << v;
                }
            }
        }
    }
}

// Above exp_cap the exponential is capped at big_bound, which stops enclosing once the whole
// interval lies above the cap: only intervals starting at or below it are enclosures.
TEST(IntervalEnclosure, ExponentialUpToTheCap) {
    operands random(11);
    for (int round = 0; round < rounds; ++round) {
        const interval a = random.next(60.0);
        // Testing the lower bound alone keeps intervals that reach across the cap, such as [19,
        // 21]: its upper bound becomes big_bound, well above e^21, which is about 1.3e9.
        if (a.lower() > exp_cap) {
            continue;
        }
        const interval r = exp(a);
        for (const double v : random.samples(a)) {
            ASSERT_TRUE(encloses(r, std::exp(v))) << testing::PrintToString(a) << " at " << v;
        }
    }
}

struct binary_op {
    char name;
    std::function<interval(const interval &, const interval &)> enclosure;
    std::function<double(double, double)> value;
};

TEST(IntervalEnclosure, Arithmetic) {
    const binary_op ops[] = {
        {'+', [](const interval &a, const interval &b) { return a + b; },
         [](double u, double v) { return u + v; }},
        {'-', [](const interval &a, const interval &b) { return a - b; },
         [](double u, double v) { return u - v; }},
        {'*', [](const interval &a, const interval &b) { return a * b; },
         [](double u, double v) { return u * v; }},
        {'/', [](const interval &a, const interval &b) { return a / b; },
         [](double u, double v) { return u / v; }},
    };
    operands random(13);
    for (const binary_op &op : ops) {
        SCOPED_TRACE(std::string(1, op.name));
        for (int round = 0; round < rounds; ++round) {
            const interval a = random.next(1e3);
            const interval b = random.next(1e3);
            const interval r = op.enclosure(a, b);
            // The samples of b are drawn again for each u, so the inner points change while both
            // bounds of b stay among them.
            for (const double u : random.samples(a)) {
                for (const double v : random.samples(b)) {
                    ASSERT_TRUE(encloses(r, op.value(u, v)))
                        << testing::PrintToString(a) << " " << op.name << " "
                        << testing::PrintToString(b) << " at " << u << ", " << v;
                }
            }
        }
    }
}

TEST(IntervalEnclosure, SetOperationsAgreeWithMembership) {
    operands random(17);
    for (int round = 0; round < rounds; ++round) {
        const interval a = random.next(10.0);
        const interval b = random.next(10.0);
        const interval joined = hull(a, b);
        const interval meet = intersect(a, b);
        EXPECT_TRUE(subset(a, joined));
        EXPECT_TRUE(subset(b, joined));
        for (const double v : random.samples(a)) {
            // No slack is needed here: the bounds of a hull or an intersection are bounds of the
            // operands, so nothing is rounded.
            EXPECT_TRUE(contains(a, v));
            EXPECT_TRUE(contains(joined, v));
            // A shared sample proves that the intervals overlap. Finding none proves nothing,
            // since seven samples can miss a thin overlap, so there is no opposite branch.
            if (contains(b, v)) {
                EXPECT_FALSE(disjoint(a, b));
                EXPECT_TRUE(contains(meet, v)) << testing::PrintToString(meet) << " misses " << v;
            }
        }
        // This covers both directions without samples: the intersection is flagged empty exactly
        // when the operands are disjoint.
        EXPECT_EQ(meet.empty, disjoint(a, b));
    }
}

} // namespace

} // namespace vantrelo
