#include "expr/classic_number.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace vantrelo {

double classic_strtod(const char *text) {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(text, nullptr, classic);
}

} // namespace vantrelo
