// Formulas compiled together into one flat program: one instruction per distinct sub-formula that
// hangs from a root, children first, each writing its own slot. A sub-formula that occurs more
// than once (derivatives repeat their formula's parts; the quotient rule shares a node) is
// computed once. Each result is bit for bit what the recursive interval evaluator gives, since the
// interval operations are functions of their operands alone; the program neither recurses nor
// allocates. Either rounding mode compiles its own steps.
//
// The sines and cosines are remembered: the tests evaluate F and its Jacobian over the bounds of
// the same halvings again and again, and each costs two calls of the C library's sine. Their
// tables of remembered results lie in the scratch space, before the programs' slots.
#pragma once

#include "expr/expression.h"
#include "interval/box.h"
#include "interval/eval.h"
#include "interval/interval.h"
#include "paving/cache_line_allocator.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace vantrelo {

// One step of a compiled program: an operation of the formula language on its operands, written
// into its slot. Returning the interval instead would have the caller read 16 bytes at once that
// the operation wrote field by field, a stall of the store buffer at every step.
using compiled_step = void (*)(const interval &, const interval &, interval *);

class compiled_program {
  public:
    compiled_program() = default;
    // The program's slots start at first_slot: those before hold the tables of remembered sines
    // and cosines, when there are any (remembered_slots).
    compiled_program(const std::vector<const expression *> &formulas, rounding_mode mode,
                     int first_slot);

    // The number of slots that evaluate() needs in its scratch array: the tables, one per
    // instruction, and one for the absent operand of the steps with one.
    std::size_t slots() const { return static_cast<std::size_t>(first_) + code_.size() + 1; }
    // The enclosure of each formula over x and y, in the order given, into out.
    void evaluate(const interval &x, const interval &y, interval *scratch, interval *out) const;
    // The same, right after evaluate() in this scratch space at a point that differs only in the
    // variables of changed (reads_x, reads_y): the steps that read neither are not made again,
    // their slots hold what they gave.
    void evaluate_again(const interval &x, const interval &y, std::uint8_t changed,
                        interval *scratch, interval *out) const;

    static constexpr std::uint8_t reads_x = 1;
    static constexpr std::uint8_t reads_y = 2;

  private:
    struct instruction {
        char kind = 0;
        std::uint8_t reads = 0;       // the variables the step depends on
        compiled_step step = nullptr; // for the kinds with operands
        int left = -1;
        int right = -1;
        interval constant;
    };
    // What makes two instructions the same: kind and operand slots, or a constant's bits.
    using instruction_key = std::tuple<char, int, int, unsigned long long>;
    // An instruction with operands as run: their slots and its own. A step with one operand reads
    // its right one from the slot past the instructions', which holds the default interval.
    struct runnable_step {
        compiled_step step;
        int left;
        int right;
        int slot;
        std::uint8_t reads;
    };
    // A value that evaluate() writes before the steps: a constant's, or the absent operand's.
    struct placed_constant {
        int slot;
        interval value;
    };

    int compile(const node_sequence &nodes, int position, std::vector<int> &slot_of);
    void lay_out();
    void remember_if_periodic(node_op kind, runnable_step &step) const;
    int emit(const instruction &op, const instruction_key &key);
    instruction_key unique_key();
    std::uint8_t reads_of_operands(const instruction &op) const;
    template <bool Skip>
    void run(const interval &x, const interval &y, std::uint8_t changed, interval *scratch,
             interval *out) const;

    rounding_mode mode_ = rounding_mode::nearest;
    int first_ = 0;
    std::vector<instruction> code_;
    // Read at every evaluation by every thread, as the arrays below: see cache_line_allocator.
    line_vector<int> outputs_;
    std::map<instruction_key, int> known_;
    // The program as run, from code_: the variables' and constants' slots written first, then
    // the steps in order, with no choice of kind per instruction.
    line_vector<int> x_slots_;
    line_vector<int> y_slots_;
    line_vector<placed_constant> constants_;
    line_vector<runnable_step> steps_;
};

// The six formulas of a run, F1, F2, dF1/dx, dF1/dy, dF2/dx, dF2/dy, compiled as two programs.
// Safe to share between threads: each thread evaluates in scratch space of its own.
class compiled_table {
  public:
    compiled_table(const std::vector<expression> &formulas, rounding_mode mode);
    // What image_box and jacobian_box give, in scratch, slots() intervals of the caller's that
    // only this table's evaluations use: the tables of remembered results live there.
    box image(const box &b, interval *scratch) const;
    box jacobian(const box &b, interval *scratch) const;
    // The images of a and b, as image() gives them one after the other: the parts of F1 and F2
    // that read only components the two boxes share, field for field (the halves of a box share
    // all but one), are computed once. The operations are functions of their operands alone, and
    // raise the same flags each time.
    void image_pair(const box &a, const box &b, interval *scratch, box &image_a,
                    box &image_b) const;
    std::size_t slots() const { return slots_; }
    rounding_mode rounding() const { return rounding_; }

  private:
    rounding_mode rounding_;
    int remembered_slots_; // the tables of both programs, before their own slots
    compiled_program image_;
    compiled_program jacobian_;
    std::size_t slots_ = 0;
};

// A compiled table with scratch space of its own, for one thread: the tables of remembered sines
// in it hold this table's results. Not thread_local storage: the first use of that in a thread
// allocates, and when memory has run out (a low ulimit -v) the C library aborts the process there
// instead of throwing.
class table_evaluator {
  public:
    explicit table_evaluator(const compiled_table &table)
        : table_(&table), scratch_(table.slots()) {}
    box image(const box &b) const { return table_->image(b, slots()); }
    box jacobian(const box &b) const { return table_->jacobian(b, slots()); }
    void image_pair(const box &a, const box &b, box &image_a, box &image_b) const {
        table_->image_pair(a, b, slots(), image_a, image_b);
    }
    rounding_mode rounding() const { return table_->rounding(); }

  private:
    interval *slots() const { return scratch_.data(); }

    const compiled_table *table_;
    // Written at every step: see cache_line_allocator.
    mutable line_vector<interval> scratch_;
};

} // namespace vantrelo
