// Text to number in the classic "C" locale, whatever locale the process runs in.
#pragma once

namespace vantrelo {

// strtod semantics without an end pointer: leading blanks skipped, longest decimal prefix read,
// 0 when the text does not begin with a number.
double classic_strtod(const char *text);
// Where nearest, classic_strtod's reading of text, lies from the decimal itself: -1 below, 1 above,
// 0 when it is exact. Reads text again rounded down and up.
int classic_rounding(const char *text, double nearest);

} // namespace vantrelo
