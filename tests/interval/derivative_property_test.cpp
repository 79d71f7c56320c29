// Symbolic derivatives, after the three simplification passes a run makes, agree with central
// finite differences of the point evaluator over random formulas. A wrong rule anywhere in
// differentiation, simplification or evaluation shows up here.
#include "interval/eval.h"
#include "random_formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace vantrelo {

namespace {

// The derivative along x or y by central differences, or NaN where two step sizes disagree: the
// formula is not smooth enough there to judge.
double central_difference(const expression &f, char var, double x, double y) {
    auto along = [&](double h) {
        const double dx = var == 'x' ? h : 0.0;
        const double dy = var == 'y' ? h : 0.0;
        return (eval_point(f, x + dx, y + dy) - eval_point(f, x - dx, y - dy)) / (2.0 * h);
    };
    const double h = 1e-4 * std::max(1.0, std::fabs(var == 'x' ? x : y));
    const double coarse = along(h);
    const double fine = along(h / 2.0);
    const bool agree = std::fabs(coarse - fine) <= 1e-7 * std::max(1.0, std::fabs(fine));
    return std::isfinite(fine) && agree ? fine : NAN;
}

expression simplified_derivative(const expression &f, char var) {
    expression d = f.derivative(var);
    for (int pass = 0; pass < 3; ++pass) {
        d.simplify();
    }
    return d;
}

TEST(DerivativeProperty, AgreesWithCentralDifferences) {
    formula_maker formulas(2024);
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0);
    int compared = 0;
    int attempted = 0;
    for (int round = 0; round < 300; ++round) {
        const expression f(formulas.next(4));
        ASSERT_EQ(f.outcome, parse_outcome::accepted) << f.text;
        for (const char var : {'x', 'y'}) {
            const expression d = simplified_derivative(f, var);
            for (int sample = 0; sample < 4; ++sample) {
                const double x = coordinate(rng), y = coordinate(rng);
                const double value = eval_point(f, x, y);
                const double expected = central_difference(f, var, x, y);
                ++attempted;
                if (!std::isfinite(value) || std::fabs(value) > 1e8 || std::isnan(expected)) {
                    continue;
                }
                ++compared;
                const double got = eval_point(d, x, y);
                EXPECT_NEAR(got, expected, 1e-5 * std::max(1.0, std::fabs(expected)))
                    << "d/d" << var << " of " << f.text << " at (" << x << ", " << y << ") is "
                    << d.text;
            }
        }
    }
    // Most samples must be smooth enough to judge, or the property says nothing.
    EXPECT_GT(compared, attempted / 2);
}

} // namespace

} // namespace vantrelo
