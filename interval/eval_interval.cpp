#include "eval.h"

#include "tree_walk.h"

#include <optional>

namespace {

interval whole_line() { return interval(-big_bound, big_bound); }

// v truncated toward zero, when that fits an int.
std::optional<int> truncated_int(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

struct interval_rules {
    using value = interval;

    static interval constant(double v) { return interval(v, v); }

    static interval unknown() { return whole_line(); }

    static interval function(char kind, const interval &l) {
        switch (kind) {
        case 'S':
            return sin(l);
        case 'C':
            return cos(l);
        case 'i':
            return sinh(l);
        case 'h':
            return cosh(l);
        case 'T':
            return tan(l);
        case 'A':
            return atan(l);
        case 'E':
            return exp(l);
        case 'L':
            return log(l);
        case 'R':
            return sqrt(l);
        case '2':
            return power(l, 2);
        }
        return unknown();
    }

    // Only the exponent's lower bound counts.
    static interval raise(const interval &l, const interval &r) {
        const std::optional<int> k = truncated_int(r.lower());
        return k ? power(l, *k) : whole_line();
    }
};

} // namespace

interval eval_interval(const expression &e, interval x, interval y) {
    if (e.nodes.empty()) {
        interval none;
        none.empty = true;
        return none;
    }
    return eval_interval_node(e.nodes, static_cast<int>(e.nodes.size()) - 1, x, y);
}

interval eval_interval_node(const node_sequence &nodes, int position, interval x, interval y) {
    return tree_walk::walk<interval_rules>(nodes, position, x, y);
}

interval eval_interval_rule(char kind, const interval &l, const interval &r) {
    return tree_walk::apply<interval_rules>(kind, l, r);
}
