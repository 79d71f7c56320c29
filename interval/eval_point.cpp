/*
 * Computes a formula's value at one point by running the shared tree walk with plain double
 * operations as its rules. Domain errors are not tested for: they come back as the infinities and
 * NaNs of IEEE arithmetic, so ln of -1 gives NaN and 1 / 0 gives infinity.
 */
#include "interval/eval.h"

#include "interval/tree_walk.h"

#include <cmath>
#include <limits>

namespace vantrelo {

namespace {

double not_a_number() { return std::numeric_limits<double>::quiet_NaN(); }

struct point_rules {
    using value = double;

    static double constant(const Node &n) { return n.value; }
    static double add(double l, double r) { return l + r; }
    static double subtract(double l, double r) { return l - r; }
    static double multiply(double l, double r) { return l * r; }
    static double divide(double l, double r) { return l / r; }
    // Subtracting from 0.0 gives +0 for l = 0, where the unary minus would give -0.
    static double negate(double l) { return 0.0 - l; }

    static double unknown() { return not_a_number(); }

    static double sin(double l) { return std::sin(l); }
    static double cos(double l) { return std::cos(l); }
    static double sinh(double l) { return std::sinh(l); }
    static double cosh(double l) { return std::cosh(l); }
    static double tan(double l) { return std::tan(l); }
    static double atan(double l) { return std::atan(l); }
    static double exp(double l) { return std::exp(l); }
    static double ln(double l) { return std::log(l); }
    static double sqrt(double l) { return std::sqrt(l); }
    static double square(double l) { return std::pow(l, 2.0); }

    // Truncating as a double keeps exponents beyond the int range defined.
    static double raise(double l, double r) { return std::pow(l, std::trunc(r)); }
};

} // namespace

double eval_point(const expression &e, double x, double y) {
    // An empty sequence has no last node: size - 1 would hand position -1 to the walk.
    if (e.nodes.empty()) {
        return not_a_number();
    }
    return eval_point_node(e.nodes, static_cast<int>(e.nodes.size()) - 1, x, y);
}

double eval_point_node(const node_sequence &nodes, int position, double x, double y) {
    return tree_walk::walk<point_rules>(nodes, position, x, y);
}

} // namespace vantrelo
