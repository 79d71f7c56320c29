/*
 * Writes doubles with one chosen decimal separator and reads typed text back by turning that
 * separator into a point before the classic conversion.
 */
#include "app/number_format.h"

#include "expr/classic_number.h"
#include "paving/number_text.h"

#include <QLocale>
#include <algorithm>

namespace vantrelo {

number_format number_format::user_locale() {
    const QString point = QLocale::system().decimalPoint();
    // The 0x7F bound lets the character fit a char unchanged in the cast below.
    if (point.size() != 1 || point[0].unicode() > 0x7F)
        return number_format('.');
    return number_format(static_cast<char>(point[0].unicode()));
}

std::string number_format::text(double value) const {
    return float_to_str(value, decimal_separator_);
}

std::string number_format::classic(std::string typed) const {
    std::replace(typed.begin(), typed.end(), decimal_separator_, '.');
    return typed;
}

double number_format::value(const std::string &typed) const {
    return classic_strtod(classic(typed).c_str());
}

} // namespace vantrelo
