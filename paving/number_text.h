// Number to text as the window shows numbers: at most 15 significant digits, no trailing zeros,
// plain notation from 1e-4 up to 15 integer digits, else scientific ("1E-5", "1.5E20").
#pragma once

#include <string>

namespace vantrelo {

std::string float_to_str(double value, char decimal_separator = '.');

} // namespace vantrelo
