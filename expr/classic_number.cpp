/*
 * Reads decimals with strtod_l under a "C" locale object, and reads them again in directed
 * rounding to place a double against its decimal.
 */
#include "expr/classic_number.h"

#include <cfenv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace vantrelo {

namespace {

locale_t classic_locale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return classic;
}

// glibc's strtod rounds in the current rounding mode.
double read_rounded(const char *text, int mode) {
    const int saved = std::fegetround();
    std::fesetround(mode);
    const double value = strtod_l(text, nullptr, classic_locale());
    std::fesetround(saved);
    return value;
}

} // namespace

double classic_strtod(const char *text) { return strtod_l(text, nullptr, classic_locale()); }

int classic_rounding(const char *text, double nearest) {
    const double down = read_rounded(text, FE_DOWNWARD);
    const double up = read_rounded(text, FE_UPWARD);
    // Directed readings agree when a double holds the decimal: 0.5 gives 0, while 0.1 has its
    // nearest double above and gives 1.
    if (down == up)
        return 0;
    return nearest == down ? -1 : 1;
}

} // namespace vantrelo
