#include "compiled_formula.h"

#include "eval.h"
#include "tree_walk.h"

namespace {

constexpr char load_x = 'x';
constexpr char load_y = 'y';
// A constant, or a node whose value does not depend on x and y (an unknown kind, an empty tree).
constexpr char load_constant = 'k';

} // namespace

compiled_formula::compiled_formula(const expression &e) {
    if (e.nodes.empty()) {
        instruction none;
        none.kind = load_constant;
        none.constant = eval_interval(e, interval(), interval());
        code_.push_back(none);
        return;
    }
    std::vector<int> slot_of(e.nodes.size(), -1);
    compile(e.nodes, static_cast<int>(e.nodes.size()) - 1, slot_of);
}

// Shared nodes (the quotient rule's denominator) get one slot: their value is the same each time.
int compiled_formula::compile(const node_sequence &nodes, int position, std::vector<int> &slot_of) {
    if (slot_of[position] >= 0)
        return slot_of[position];
    const Node &n = nodes[position];
    instruction op;
    op.kind = n.kind;
    const tree_walk::arity arity = tree_walk::arity_of(n.kind);
    if (n.kind == 'V') {
        op.kind = tree_walk::names_x(n) ? load_x : load_y;
    } else if (n.kind == 'r' || arity == tree_walk::arity::unknown) {
        op.kind = load_constant;
        op.constant = eval_interval_node(nodes, position, interval(), interval());
    } else {
        op.left = compile(nodes, n.left, slot_of);
        if (arity == tree_walk::arity::two)
            op.right = compile(nodes, n.right, slot_of);
    }
    code_.push_back(op);
    slot_of[position] = static_cast<int>(code_.size()) - 1;
    return slot_of[position];
}

interval compiled_formula::evaluate(const interval &x, const interval &y, interval *scratch) const {
    const interval none;
    for (std::size_t i = 0; i < code_.size(); ++i) {
        const instruction &op = code_[i];
        switch (op.kind) {
        case load_x:
            scratch[i] = interval(x);
            break;
        case load_y:
            scratch[i] = interval(y);
            break;
        case load_constant:
            scratch[i] = op.constant;
            break;
        default:
            scratch[i] = eval_interval_rule(op.kind, scratch[op.left],
                                            op.right >= 0 ? scratch[op.right] : none);
        }
    }
    return scratch[code_.size() - 1];
}

compiled_table::compiled_table(const std::vector<expression> &formulas) {
    for (const expression &e : formulas) {
        formulas_.emplace_back(e);
        slots_ = std::max(slots_, formulas_.back().slots());
    }
}

interval compiled_table::evaluate(int k, const box &b) const {
    thread_local std::vector<interval> scratch;
    if (scratch.size() < slots_)
        scratch.resize(slots_);
    return formulas_[k].evaluate(b[1], b[2], scratch.data());
}

box compiled_table::image(const box &b) const {
    box image(2, true);
    image[1] = evaluate(0, b);
    image[2] = evaluate(1, b);
    return image;
}

box compiled_table::jacobian(const box &b) const {
    box jac(4, true);
    for (int k = 1; k <= 4; ++k)
        jac[k] = evaluate(k + 1, b);
    return jac;
}
