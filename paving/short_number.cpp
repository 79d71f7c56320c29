#include "paving/short_number.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace vantrelo {

namespace {

constexpr int most_significant_digits = 15;

// The double nearest m x 10^k, read from its decimal text so that 0.597 is the double of "0.597"
// and not 597 x 0.001.
double decimal(double m, int k) {
    const std::string text = std::to_string(static_cast<long long>(m)) + "e" + std::to_string(k);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// value / 10^k, multiplying by an exact power of ten where k is negative.
double scaled(double value, int k) {
    return k >= 0 ? value / std::pow(10.0, k) : value * std::pow(10.0, -k);
}

// The multiple of 10^k in [lo, hi] nearest value, if any: the one below value or the one above.
std::optional<double> nearest_multiple(double value, double lo, double hi, int k) {
    const double s = scaled(value, k);
    std::optional<double> best;
    // The integer of the decimal text must be one that long long holds.
    if (!(std::fabs(s) < 1e18))
        return best;
    for (const double m : {std::floor(s), std::ceil(s)}) {
        const double candidate = decimal(m, k);
        if (candidate < lo || candidate > hi)
            continue;
        if (!best || std::fabs(candidate - value) < std::fabs(*best - value))
            best = candidate;
    }
    return best;
}

} // namespace

// Coarse grids first: every number of the interval then has the same leading digit place, or the
// interval holds a power of ten, which the first grid that reaches it finds with one digit.
double shortest_decimal(double value, double lo, double hi) {
    if (!std::isfinite(value) || !std::isfinite(lo) || !std::isfinite(hi))
        return value;
    if (lo <= 0 && 0 <= hi)
        return 0;
    const double magnitude = std::fmax(std::fabs(lo), std::fabs(hi));
    const int top = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    for (int k = top; k >= top - most_significant_digits; --k) {
        if (const std::optional<double> found = nearest_multiple(value, lo, hi, k))
            return *found;
    }
    return value;
}

} // namespace vantrelo
