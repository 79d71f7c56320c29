#include "paving/number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace vantrelo {

namespace {

constexpr int significant_digits = 15;
// Plain notation covers decimal exponents from -4 (0.0001) to 14 (15 integer digits).
constexpr int lowest_plain_exponent = -4;
constexpr int highest_plain_exponent = significant_digits - 1;

// A finite nonzero magnitude rounded to 15 significant digits: the digits without trailing zeros,
// and the power of ten of the first one.
struct decimal_digits {
    std::string digits;
    int exponent = 0;
};

decimal_digits round_to_significant(double magnitude) {
    // to_chars never reads the locale, and its rounding carries into the exponent ("1.0e+01").
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, significant_digits - 1);
    const std::string_view text(buffer, result.ptr);
    const auto e = text.find('e');
    decimal_digits rounded;
    rounded.digits.assign(text.substr(0, 1));
    rounded.digits.append(text.substr(2, e - 2));
    rounded.digits.erase(rounded.digits.find_last_not_of('0') + 1);
    // The exponent is "+dd" or "-dd"; from_chars reads no "+" sign.
    const char *exponent_begin = text.data() + e + (text[e + 1] == '+' ? 2 : 1);
    std::from_chars(exponent_begin, text.data() + text.size(), rounded.exponent);
    return rounded;
}

// Texts are appended to in place: GCC 12 at -O3 takes the temporaries of operator+ for
// overlapping copies (-Wrestrict).
void append_plain(std::string &text, const decimal_digits &d, char separator) {
    if (d.exponent < 0) {
        text += '0';
        text += separator;
        text.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        text += d.digits;
        return;
    }
    const auto integer_digits = static_cast<std::size_t>(d.exponent) + 1;
    if (d.digits.size() <= integer_digits) {
        text += d.digits;
        text.append(integer_digits - d.digits.size(), '0');
        return;
    }
    text.append(d.digits, 0, integer_digits);
    text += separator;
    text.append(d.digits, integer_digits);
}

void append_scientific(std::string &text, const decimal_digits &d, char separator) {
    text += d.digits[0];
    if (d.digits.size() > 1) {
        text += separator;
        text.append(d.digits, 1);
    }
    text += 'E';
    text += std::to_string(d.exponent);
}

} // namespace

std::string float_to_str(double value, char decimal_separator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    // Negative zero reads as plain 0.
    if (value == 0) {
        return "0";
    }
    const decimal_digits d = round_to_significant(std::fabs(value));
    const bool plain = d.exponent >= lowest_plain_exponent && d.exponent <= highest_plain_exponent;
    std::string text = value < 0 ? "-" : "";
    if (plain)
        append_plain(text, d, decimal_separator);
    else
        append_scientific(text, d, decimal_separator);
    return text;
}

} // namespace vantrelo
