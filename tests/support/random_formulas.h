// Random formulas over x and y for property and differential tests.
#pragma once

#include <random>
#include <string>

namespace vantrelo {

class formula_maker {
  public:
    explicit formula_maker(unsigned seed) : rng(seed) {}

    // A formula over x and y with every operator and function, integer constant exponents.
    std::string next(int depth) {
        if (depth == 0 || pick(4) == 0) {
            return leaf();
        }
        if (pick(2) == 0) {
            return call(depth);
        }
        return operation(depth);
    }

  private:
    std::mt19937 rng;

    unsigned pick(unsigned n) { return static_cast<unsigned>(rng() % n); }

    std::string leaf() {
        static const char *const leaves[] = {"x", "y", "2", "0,5", "3"};
        return leaves[pick(5)];
    }

    std::string call(int depth) {
        static const char *const functions[] = {"sin",  "cos", "sinh", "cosh", "tan",
                                                "atan", "exp", "ln",   "sqrt", "sqr"};
        return std::string(functions[pick(10)]) + "(" + next(depth - 1) + ")";
    }

    std::string operation(int depth) {
        static const char *const exponents[] = {"2", "3", "(-1)", "(-2)"};
        // Appended in place: GCC 12 at -O3 takes the temporaries of operator+ for overlapping
        // copies (-Wrestrict).
        std::string text;
        switch (pick(6)) {
        case 0:
            text.append("(").append(next(depth - 1)).append(")^").append(exponents[pick(4)]);
            return text;
        case 1:
            text.append("-(").append(next(depth - 1)).append(")");
            return text;
        default: {
            static const char operators[] = {'+', '-', '*', '/'};
            const char op = operators[pick(4)];
            text.append("(").append(next(depth - 1)).append(")");
            text += op;
            text.append("(").append(next(depth - 1)).append(")");
            return text;
        }
        }
    }
};

} // namespace vantrelo
