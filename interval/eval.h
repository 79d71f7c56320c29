// Values of formula trees: the enclosure over an x and a y interval, and the value at a point.
//
// A variable named exactly "x" takes x; every other name takes y. The walk starts at the root,
// the last node. Tangent and arc tangent are evaluated too; an unknown kind gives
// [-big_bound, big_bound] or NaN. An expression without nodes gives the empty interval or NaN.
// A tree deeper than max_tree_depth throws tree_too_deep (tree_depth.h).
#pragma once

#include "expr/expression.h"
#include "interval/interval.h"

namespace vantrelo {

// How enclosures are computed: bounds rounded to nearest as the formula language defines them, or
// rounded outward so that they hold the true range (rigorous.h).
enum class rounding_mode { nearest, rigorous };

// Operators and functions as in interval.h: a divisor holding 0 gives [-big_bound, big_bound], the
// square root both roots, the exponential a cap at exp_cap. A power uses the lower bound of its
// exponent cut to an int, and [-big_bound, big_bound] when that bound lies outside the int range.
interval eval_interval(const expression &e, interval x, interval y);
interval eval_interval_node(const node_sequence &nodes, int position, interval x, interval y);
// Either kind of enclosure, as mode says.
interval eval_interval(const expression &e, interval x, interval y, rounding_mode mode);

// Plain double arithmetic and the math library: no cap, the non-negative square root, the
// library cosine, and the exponent itself truncated toward zero.
double eval_point(const expression &e, double x, double y);
double eval_point_node(const node_sequence &nodes, int position, double x, double y);

} // namespace vantrelo
