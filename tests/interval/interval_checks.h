// What the interval tests compare: the four stored fields, bound by bound and flag by flag.
#pragma once

#include "interval/interval.h"

#include <ostream>

namespace vantrelo {

struct fields {
    double lo;
    double hi;
    bool non_degenerate;
    bool empty;
};

// A point made from one value stores -999.0 as its unread upper bound.
inline fields point(double v) { return {v, -999.0, false, false}; }
// A point made from two equal bounds stores the value twice.
inline fields twin(double v) { return {v, v, false, false}; }
inline fields range(double lo, double hi) { return {lo, hi, true, false}; }
inline fields whole() { return range(-big_bound, big_bound); }

// An interval flagged empty with distinct stored bounds, as intersect and pass-through leave them.
interval flagged_empty(double lo, double hi);

void expect_fields(const interval &got, const fields &want);

void PrintTo(const interval &v, std::ostream *out);

} // namespace vantrelo
