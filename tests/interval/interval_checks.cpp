/*
 * Builds empty intervals and compares or prints intervals through their stored members, bypassing
 * constructors and accessors.
 */
#include "interval_checks.h"

#include <gtest/gtest.h>

namespace vantrelo {

interval flagged_empty(double lo, double hi) {
    interval v;
    v.lo = lo;
    v.hi = hi;
    v.non_degenerate = true;
    v.empty = true;
    return v;
}

void expect_fields(const interval &got, const fields &want) {
    // These checks do not stop at the first mismatch, so one failure shows all differing fields.
    EXPECT_EQ(got.lo, want.lo);
    EXPECT_EQ(got.hi, want.hi);
    EXPECT_EQ(got.non_degenerate, want.non_degenerate);
    EXPECT_EQ(got.empty, want.empty);
}

void PrintTo(const interval &v, std::ostream *out) {
    *out << "{lo " << v.lo << ", hi " << v.hi << (v.non_degenerate ? ", non-degenerate" : "")
         << (v.empty ? ", empty" : "") << "}";
}

} // namespace vantrelo
