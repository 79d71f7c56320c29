// Formulas compiled to flat programs: one instruction per node that hangs from the root, in
// post-order, each writing its own slot. Evaluating one gives bit for bit what the recursive
// interval evaluator gives, without recursion or allocation.
#pragma once

#include "box.h"
#include "expression.h"
#include "interval.h"

#include <vector>

class compiled_formula {
  public:
    compiled_formula() = default;
    explicit compiled_formula(const expression &e);

    // The number of slots that evaluate() needs in its scratch array.
    std::size_t slots() const { return code_.size(); }
    // The enclosure over x and y; scratch holds at least slots() intervals.
    interval evaluate(const interval &x, const interval &y, interval *scratch) const;

  private:
    struct instruction {
        char kind = 0;
        int left = -1;
        int right = -1;
        interval constant;
    };

    int compile(const node_sequence &nodes, int position, std::vector<int> &slot_of);

    std::vector<instruction> code_;
};

// The six formulas of a run, F1, F2, dF1/dx, dF1/dy, dF2/dx, dF2/dy, compiled. Safe to share
// between threads: each thread evaluates in scratch space of its own.
class compiled_table {
  public:
    explicit compiled_table(const std::vector<expression> &formulas);
    // What image_box and jacobian_box give.
    box image(const box &b) const;
    box jacobian(const box &b) const;

  private:
    interval evaluate(int k, const box &b) const;

    std::vector<compiled_formula> formulas_;
    std::size_t slots_ = 0;
};
