#include "interval/eval.h"

#include "interval/interval_rules.h"
#include "interval/rigorous.h"
#include "interval/tree_walk.h"

namespace vantrelo {

namespace {

// Local to this file, as the walk's instantiation for it then is, so that the compiler weighs
// inlining the recursive walk as it does for a function of this file alone.
struct interval_rules : interval_eval::interval_rules {};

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

interval eval_interval(const expression &e, interval x, interval y, rounding_mode mode) {
    return mode == rounding_mode::rigorous ? rigorous::eval(e, x, y) : eval_interval(e, x, y);
}

} // namespace vantrelo
