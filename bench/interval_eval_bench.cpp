// Interval evaluation of one formula over one box: the innermost step of the paving.
#include "interval/eval.h"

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

void evaluate(benchmark::State &state, const expression &e) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(eval_interval(e, box_x, box_y));
    }
    state.counters["nodes"] = static_cast<double>(e.nodes.size());
}

void bm_m_function_f1(benchmark::State &state) {
    const expression e("x-y*(x*cos(x)+sin(x))");
    evaluate(state, e);
}

void bm_random_200_nodes(benchmark::State &state) {
    expression e;
    random_tree(42).grow(e.nodes, 200);
    evaluate(state, e);
}

} // namespace

BENCHMARK(bm_m_function_f1);
BENCHMARK(bm_random_200_nodes);
