// Text to number in the classic "C" locale, whatever locale the process runs in.
#pragma once

namespace vantrelo {

// strtod semantics without an end pointer: leading blanks skipped, longest decimal prefix read,
// 0 when the text does not begin with a number.
double classic_strtod(const char *text);

} // namespace vantrelo
