// Interval evaluation of one formula over one box: the innermost step of the paving, in both
// rounding modes; and two ways of rounding outward, compared on sums and products.
#include "interval/eval.h"
#include "interval/rigorous.h"

#include <algorithm>
#include <cfenv>

#include <benchmark/benchmark.h>

#include <random>

using namespace vantrelo;

namespace {

const interval box_x(0.25, 0.5);
const interval box_y(1.0, 1.25);

// Kinds without poles; divisors that hold 0, and the +-big_bound they give, occur as in a paving.
constexpr char unary_kinds[] = {'N', 'S', 'C', 'E', 'R', '2', 'A', 'i'};
constexpr char binary_kinds[] = {'+', '-', '*', '/'};

class random_tree {
  public:
    explicit random_tree(unsigned seed) : rng(seed) {}

    // Appends a random subtree of exactly size nodes and returns its root's position.
    int grow(node_sequence &nodes, int size) {
        if (size == 1) {
            return append(nodes, leaf());
        }
        if (size == 2 || rng() % 3 == 0) {
            const int child = grow(nodes, size - 1);
            return append(nodes, inner(unary_kinds[rng() % sizeof unary_kinds], child, -1));
        }
        const int left_size = 1 + static_cast<int>(rng() % static_cast<unsigned>(size - 2));
        const int left = grow(nodes, left_size);
        const int right = grow(nodes, size - 1 - left_size);
        return append(nodes, inner(binary_kinds[rng() % sizeof binary_kinds], left, right));
    }

  private:
    std::mt19937 rng;

    Node leaf() {
        Node n;
        switch (rng() % 3) {
        case 0:
            n.kind = 'V';
            n.name[0] = 'x';
            break;
        case 1:
            n.kind = 'V';
            n.name[0] = 'y';
            break;
        default:
            n.kind = 'r';
            n.value = 0.5 + static_cast<double>(rng() % 100) / 50.0;
        }
        return n;
    }

    static Node inner(char kind, int left, int right) {
        Node n;
        n.kind = kind;
        n.left = left;
        n.right = right;
        return n;
    }

    static int append(node_sequence &nodes, Node n) {
        n.index = static_cast<int>(nodes.size());
        nodes.push_back(n);
        return n.index;
    }
};

void evaluate(benchmark::State &state, const expression &e, rounding_mode mode) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(eval_interval(e, box_x, box_y, mode));
    }
    state.counters["nodes"] = static_cast<double>(e.nodes.size());
}

void bm_m_function_f1(benchmark::State &state, rounding_mode mode) {
    const expression e("x-y*(x*cos(x)+sin(x))");
    evaluate(state, e, mode);
}

void bm_random_200_nodes(benchmark::State &state, rounding_mode mode) {
    expression e;
    random_tree(42).grow(e.nodes, 200);
    evaluate(state, e, mode);
}

// Keeps v in a register at this point of the program: without -frounding-math the compiler may
// otherwise move an operation across the change of rounding mode.
void pin(double &v) { asm volatile("" : "+x"(v)); }

// The other way to round outward: switch the FPU's rounding direction for each bound.
interval add_directed(const interval &a, const interval &b) {
    double a1 = a.lower(), b1 = b.lower(), a2 = a.upper(), b2 = b.upper();
    std::fesetround(FE_DOWNWARD);
    pin(a1);
    double lo = a1 + b1;
    pin(lo);
    std::fesetround(FE_UPWARD);
    pin(a2);
    double hi = a2 + b2;
    pin(hi);
    std::fesetround(FE_TONEAREST);
    return interval(lo, hi);
}

interval multiply_directed(const interval &a, const interval &b) {
    double a1 = a.lower(), a2 = a.upper(), b1 = b.lower(), b2 = b.upper();
    std::fesetround(FE_DOWNWARD);
    pin(a1);
    double lo = std::min({a1 * b1, a1 * b2, a2 * b1, a2 * b2});
    pin(lo);
    std::fesetround(FE_UPWARD);
    pin(a2);
    double hi = std::max({a1 * b1, a1 * b2, a2 * b1, a2 * b2});
    pin(hi);
    std::fesetround(FE_TONEAREST);
    return interval(lo, hi);
}

std::vector<interval> operands() {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::vector<interval> v;
    for (int i = 0; i < 1024; ++i) {
        const double a = value(rng), b = value(rng);
        v.emplace_back(std::min(a, b), std::max(a, b));
    }
    return v;
}

// Operation applied to 1024 pairs of operands per iteration.
template <interval (*Operation)(const interval &, const interval &)>
void bm_outward(benchmark::State &state) {
    const std::vector<interval> v = operands();
    for (auto _ : state) {
        for (std::size_t i = 0; i + 1 < v.size(); ++i)
            benchmark::DoNotOptimize(Operation(v[i], v[i + 1]));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(v.size() - 1));
}

} // namespace

BENCHMARK_CAPTURE(bm_m_function_f1, nearest, rounding_mode::nearest);
BENCHMARK_CAPTURE(bm_m_function_f1, rigorous, rounding_mode::rigorous);
BENCHMARK_CAPTURE(bm_random_200_nodes, nearest, rounding_mode::nearest);
BENCHMARK_CAPTURE(bm_random_200_nodes, rigorous, rounding_mode::rigorous);
BENCHMARK(bm_outward<rigorous::add>)->Name("add/widened");
BENCHMARK(bm_outward<add_directed>)->Name("add/directed");
BENCHMARK(bm_outward<rigorous::multiply>)->Name("multiply/widened");
BENCHMARK(bm_outward<multiply_directed>)->Name("multiply/directed");
