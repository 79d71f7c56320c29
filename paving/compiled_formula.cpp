#include "paving/compiled_formula.h"

#include "expr/tree_depth.h"
#include "interval/eval.h"
#include "interval/interval_arithmetic.h"
#include "interval/interval_rules.h"
#include "interval/rigorous.h"
#include "interval/tree_walk.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

namespace vantrelo {

namespace {

constexpr char load_x = 'x';
constexpr char load_y = 'y';
// A value that does not depend on x and y: a constant, an unknown kind, an empty tree.
constexpr char load_constant = 'k';

// The key kind of a fixed value that is never shared: an unknown kind's, an empty tree's.
constexpr char unshared = 'u';

// The interval evaluator's step at a node of kind Op, with the kind known when compiling, so that
// choosing the operation costs nothing when evaluating. The result is made in place, as the
// operation returns it: no copy, so no normalising either, as an assignment would have it.
template <typename Rules, node_op Op>
[[gnu::flatten]] void step_of_kind(const interval &l, const interval &r, interval *out) {
    static_assert(std::is_trivially_destructible_v<interval>);
    ::new (out) interval(tree_walk::apply<Rules>(Op, l, r));
}

// The interval evaluator's rules with the arithmetic of +, -, * and powers inline in each step.
struct inline_arithmetic_rules : interval_eval::interval_rules {
    static interval add(const interval &l, const interval &r) {
        return interval_arithmetic::add(l, r);
    }
    static interval subtract(const interval &l, const interval &r) {
        return interval_arithmetic::subtract(l, r);
    }
    static interval multiply(const interval &l, const interval &r) {
        return interval_arithmetic::multiply(l, r);
    }
    static interval negate(const interval &l) {
        return interval_arithmetic::subtract(interval(0.0, 0.0), l);
    }
    static interval square(const interval &l) { return interval_arithmetic::power(l, 2); }
    // The square, the commonest power, with its exponent known to the compiler.
    static interval raise(const interval &l, const interval &r) {
        const std::optional<int> k = interval_eval::truncated_int(r.lower());
        if (!k)
            return interval_eval::whole_line();
        return *k == 2 ? interval_arithmetic::power(l, 2) : interval_arithmetic::power(l, *k);
    }
};

// The tables of remembered sines and cosines: entries of two slots each, an argument and its
// result, the entry chosen by the argument's bounds.
constexpr int remembered_entries = 512;
constexpr int sine_table = 0;
constexpr int cosine_table = 2 * remembered_entries;
constexpr int remembered_table_slots = 4 * remembered_entries;

std::size_t entry_of(const interval &a) {
    const std::uint64_t mixed = std::bit_cast<std::uint64_t>(a.lo) * 0x9E3779B97F4A7C15u ^
                                std::bit_cast<std::uint64_t>(a.hi) * 0xC2B2AE3D27D4EB4Fu;
    return static_cast<std::size_t>(mixed >> 55);
}
static_assert(remembered_entries == 1 << (64 - 55));

// Whether key, an entry's argument, is a: the same bounds, bit for bit, and flags. An entry in use
// is flagged empty; an empty argument is never remembered.
bool remembers(const interval &key, const interval &a) {
    return key.empty &&
           std::bit_cast<std::uint64_t>(key.lo) == std::bit_cast<std::uint64_t>(a.lo) &&
           std::bit_cast<std::uint64_t>(key.hi) == std::bit_cast<std::uint64_t>(a.hi) &&
           key.non_degenerate == a.non_degenerate && key.partial == a.partial;
}

// The step of a sine or cosine: its right operand is the first slot of its table. A result is
// remembered only for a non-empty argument with finite bounds, where the function raises none of
// the flags that the paving reads: taking it from the table raises nothing either.
template <typename Rules, node_op Op>
void remembered_step(const interval &a, const interval &table, interval *out) {
    if (a.empty || !std::isfinite(a.lo) || !std::isfinite(a.hi)) {
        step_of_kind<Rules, Op>(a, table, out);
        return;
    }
    interval *entry = const_cast<interval *>(&table) + 2 * entry_of(a);
    if (remembers(entry[0], a)) {
        *out = entry[1];
        return;
    }
    step_of_kind<Rules, Op>(a, table, out);
    entry[0] = a;
    entry[0].empty = true;
    entry[1] = *out;
}

bool is_periodic(node_op kind) { return kind == node_op::sin || kind == node_op::cos; }

template <typename Rules> compiled_step remembered_step_of(node_op kind) {
    return kind == node_op::sin ? &remembered_step<Rules, node_op::sin>
                                : &remembered_step<Rules, node_op::cos>;
}

// The slots of the tables that the programs of these formulas need: none when they compute no
// sine or cosine.
int remembered_slots(const std::vector<expression> &formulas) {
    for (const expression &e : formulas) {
        for (const Node &n : e.nodes) {
            if (is_periodic(op_of(n.kind)))
                return remembered_table_slots;
        }
    }
    return 0;
}

template <typename Rules, std::size_t... I>
constexpr std::array<compiled_step, sizeof...(I)> step_table(std::index_sequence<I...>) {
    return {&step_of_kind<Rules, static_cast<node_op>(I)>...};
}

// Indexed by the kind's node_op.
constexpr auto nearest_steps =
    step_table<inline_arithmetic_rules>(std::make_index_sequence<node_op_count>());
constexpr auto rigorous_steps =
    step_table<rigorous::rules>(std::make_index_sequence<node_op_count>());

compiled_step step_for(node_op kind, rounding_mode mode) {
    const std::size_t k = static_cast<std::size_t>(kind);
    return mode == rounding_mode::rigorous ? rigorous_steps[k] : nearest_steps[k];
}

interval enclosure_of_node(const node_sequence &nodes, int position, rounding_mode mode) {
    return mode == rounding_mode::rigorous
               ? rigorous::eval_node(nodes, position, interval(), interval())
               : eval_interval_node(nodes, position, interval(), interval());
}

unsigned long long bits_of(double v) {
    unsigned long long bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

} // namespace

compiled_program::compiled_program(const std::vector<const expression *> &formulas,
                                   rounding_mode mode, int first_slot)
    : mode_(mode), first_(first_slot) {
    for (const expression *e : formulas) {
        if (e->nodes.empty()) {
            instruction none;
            none.kind = load_constant;
            none.constant = eval_interval(*e, interval(), interval(), mode);
            outputs_.push_back(emit(none, unique_key()));
            continue;
        }
        std::vector<int> slot_of(e->nodes.size(), -1);
        outputs_.push_back(compile(e->nodes, static_cast<int>(e->nodes.size()) - 1, slot_of));
    }
    known_.clear();
    lay_out();
}

void compiled_program::lay_out() {
    const int absent = first_ + static_cast<int>(code_.size());
    for (std::size_t i = 0; i < code_.size(); ++i) {
        const instruction &op = code_[i];
        const int slot = first_ + static_cast<int>(i);
        switch (op.kind) {
        case load_x:
            x_slots_.push_back(slot);
            break;
        case load_y:
            y_slots_.push_back(slot);
            break;
        case load_constant:
            constants_.push_back({slot, op.constant});
            break;
        default:
            steps_.push_back({op.step, first_ + op.left, op.right >= 0 ? first_ + op.right : absent,
                              slot, op.reads});
            remember_if_periodic(op_of(op.kind), steps_.back());
        }
    }
    for (int &output : outputs_)
        output += first_;
    // The absent operand, as the interval evaluator passes it.
    constants_.push_back({absent, interval()});
}

void compiled_program::remember_if_periodic(node_op kind, runnable_step &step) const {
    if (first_ == 0 || !is_periodic(kind))
        return;
    step.step = mode_ == rounding_mode::rigorous
                    ? remembered_step_of<rigorous::rules>(kind)
                    : remembered_step_of<inline_arithmetic_rules>(kind);
    step.right = kind == node_op::sin ? sine_table : cosine_table;
}

compiled_program::instruction_key compiled_program::unique_key() {
    return {unshared, static_cast<int>(code_.size()), 0, 0};
}

int compiled_program::emit(const instruction &op, const instruction_key &key) {
    const auto found = known_.find(key);
    if (found != known_.end())
        return found->second;
    code_.push_back(op);
    code_.back().reads = op.kind == load_x          ? reads_x
                         : op.kind == load_y        ? reads_y
                         : op.kind == load_constant ? 0
                                                    : reads_of_operands(op);
    const int slot = static_cast<int>(code_.size()) - 1;
    known_.emplace(key, slot);
    return slot;
}

int compiled_program::compile(const node_sequence &nodes, int position, std::vector<int> &slot_of) {
    const walk_level level;
    if (slot_of[position] >= 0)
        return slot_of[position];
    const Node &n = nodes[position];
    instruction op;
    op.kind = n.kind;
    const node_op kind = op_of(n.kind);
    if (kind == node_op::variable) {
        op.kind = tree_walk::names_x(n) ? load_x : load_y;
    } else if (kind == node_op::constant || kind == node_op::unknown) {
        op.kind = load_constant;
        op.constant = enclosure_of_node(nodes, position, mode_);
    } else {
        op.step = step_for(kind, mode_);
        op.left = compile(nodes, n.left, slot_of);
        if (kind_row(kind).children == 2)
            op.right = compile(nodes, n.right, slot_of);
    }
    // A constant node's enclosure follows from its value and the side its decimal lies on.
    const instruction_key key =
        kind == node_op::constant  ? instruction_key{n.kind, n.rounding, 0, bits_of(n.value)}
        : op.kind == load_constant ? unique_key()
                                   : instruction_key{op.kind, op.left, op.right, 0};
    slot_of[position] = emit(op, key);
    return slot_of[position];
}

std::uint8_t compiled_program::reads_of_operands(const instruction &op) const {
    return code_[op.left].reads | (op.right >= 0 ? code_[op.right].reads : 0);
}

void compiled_program::evaluate(const interval &x, const interval &y, interval *scratch,
                                interval *out) const {
    run<false>(x, y, 0, scratch, out);
}

void compiled_program::evaluate_again(const interval &x, const interval &y, std::uint8_t changed,
                                      interval *scratch, interval *out) const {
    run<true>(x, y, changed, scratch, out);
}

template <bool Skip>
void compiled_program::run(const interval &x, const interval &y, std::uint8_t changed,
                           interval *scratch, interval *out) const {
    if (!Skip || (changed & reads_x) != 0) {
        for (int slot : x_slots_)
            scratch[slot] = interval(x);
    }
    if (!Skip || (changed & reads_y) != 0) {
        for (int slot : y_slots_)
            scratch[slot] = interval(y);
    }
    if (!Skip) {
        for (const placed_constant &c : constants_)
            scratch[c.slot] = c.value;
    }
    for (const runnable_step &op : steps_) {
        if (Skip && (op.reads & changed) == 0)
            continue;
        op.step(scratch[op.left], scratch[op.right], &scratch[op.slot]);
    }
    for (std::size_t k = 0; k < outputs_.size(); ++k)
        out[k] = interval(scratch[outputs_[k]]);
}

compiled_table::compiled_table(const std::vector<expression> &formulas, rounding_mode mode)
    : rounding_(mode), remembered_slots_(remembered_slots(formulas)),
      image_({&formulas[0], &formulas[1]}, mode, remembered_slots_),
      jacobian_({&formulas[2], &formulas[3], &formulas[4], &formulas[5]}, mode, remembered_slots_),
      slots_(std::max(image_.slots(), jacobian_.slots())) {}

box compiled_table::image(const box &b, interval *scratch) const {
    box image(2, true);
    image_.evaluate(b[1], b[2], scratch, &image[1]);
    return image;
}

namespace {

bool same_fields(const interval &a, const interval &b) {
    return std::bit_cast<std::uint64_t>(a.lo) == std::bit_cast<std::uint64_t>(b.lo) &&
           std::bit_cast<std::uint64_t>(a.hi) == std::bit_cast<std::uint64_t>(b.hi) &&
           a.non_degenerate == b.non_degenerate && a.empty == b.empty && a.partial == b.partial;
}

} // namespace

void compiled_table::image_pair(const box &a, const box &b, interval *scratch, box &image_a,
                                box &image_b) const {
    image_a = image(a, scratch);
    const std::uint8_t changed = (same_fields(a[1], b[1]) ? 0 : compiled_program::reads_x) |
                                 (same_fields(a[2], b[2]) ? 0 : compiled_program::reads_y);
    image_b = box(2, true);
    image_.evaluate_again(b[1], b[2], changed, scratch, &image_b[1]);
}

box compiled_table::jacobian(const box &b, interval *scratch) const {
    box jac(4, true);
    jacobian_.evaluate(b[1], b[2], scratch, &jac[1]);
    return jac;
}

} // namespace vantrelo
