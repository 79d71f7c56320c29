#include "eval.h"

#include "interval_rules.h"
#include "tree_walk.h"

using interval_eval::interval_rules;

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
