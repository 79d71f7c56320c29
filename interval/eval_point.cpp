#include "interval/eval.h"

#include "interval/tree_walk.h"

#include <cmath>
#include <limits>

namespace vantrelo {

namespace {

double not_a_number() { return std::numeric_limits<double>::quiet_NaN(); }

struct point_rules {
    using value = double;

    static double constant(double v) { return v; }

    static double unknown() { return not_a_number(); }

    static double function(char kind, double l) {
        switch (kind) {
        case 'S':
            return std::sin(l);
        case 'C':
            return std::cos(l);
        case 'i':
            return std::sinh(l);
        case 'h':
            return std::cosh(l);
        case 'T':
            return std::tan(l);
        case 'A':
            return std::atan(l);
        case 'E':
            return std::exp(l);
        case 'L':
            return std::log(l);
        case 'R':
            return std::sqrt(l);
        case '2':
            return std::pow(l, 2.0);
        }
        return unknown();
    }

    // Truncating as a double keeps exponents beyond the int range defined.
    static double raise(double l, double r) { return std::pow(l, std::trunc(r)); }
};

} // namespace

double eval_point(const expression &e, double x, double y) {
    if (e.nodes.empty()) {
        return not_a_number();
    }
    return eval_point_node(e.nodes, static_cast<int>(e.nodes.size()) - 1, x, y);
}

double eval_point_node(const node_sequence &nodes, int position, double x, double y) {
    return tree_walk::walk<point_rules>(nodes, position, x, y);
}

} // namespace vantrelo
