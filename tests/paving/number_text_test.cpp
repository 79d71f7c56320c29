#include "paving/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrelo {

namespace {

struct number_case {
    double value;
    char separator;
    const char *text;
};

constexpr double inf = std::numeric_limits<double>::infinity();

const number_case number_cases[] = {
    // Whole numbers and the window's own values.
    {0.0, '.', "0"},
    {-0.0, '.', "0"},
    {1.0, '.', "1"},
    {-6.0, '.', "-6"},
    {100.0, '.', "100"},
    {-0.1, '.', "-0.1"},
    {0.2, '.', "0.2"},
    {-0.1, ',', "-0,1"},
    {1234.5, '.', "1234.5"},
    // 15 significant digits, rounded to nearest; a carry moves the exponent.
    {0.1 + 0.2, '.', "0.3"},
    {1.0 / 3.0, '.', "0.333333333333333"},
    {-2.0 / 3.0, '.', "-0.666666666666667"},
    {std::nextafter(10.0, 0.0), '.', "10"},
    {123456.789012345678, '.', "123456.789012346"},
    // Plain notation from 1e-4 up to 15 integer digits.
    {0.0001, '.', "0.0001"},
    {0.00012345, '.', "0.00012345"},
    {9.99999999999999999e-5, '.', "0.0001"},
    {999999999999999.0, '.', "999999999999999"},
    {-123456789012345.0, '.', "-123456789012345"},
    // Scientific notation outside it: no "+", no leading zeros in the exponent.
    {0.00001, '.', "1E-5"},
    {0.0000999, '.', "9.99E-5"},
    {-2.5e-7, '.', "-2.5E-7"},
    {1.5e20, '.', "1.5E20"},
    {1.5e20, ',', "1,5E20"},
    {1e15, '.', "1E15"},
    {999999999999999.9, '.', "1E15"},
    {1234567890123456.0, '.', "1.23456789012346E15"},
    {1e60, '.', "1E60"},
    {-1e-60, '.', "-1E-60"},
    {std::numeric_limits<double>::max(), '.', "1.79769313486232E308"},
    {std::numeric_limits<double>::denorm_min(), '.', "4.94065645841247E-324"},
    // Values that are no number.
    {std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
    {inf, '.', "INF"},
    {-inf, '.', "-INF"},
};

TEST(float_to_str, formats_in_the_general_format) {
    for (const number_case &c : number_cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(float_to_str(c.value, c.separator), c.text);
    }
}

} // namespace

} // namespace vantrelo
