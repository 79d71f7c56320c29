// Whole runs of the three examples, reference engine against fast engine on 1 and 2 threads.
// Run from a scratch directory: every run writes its six LaTeX files into the working directory.
#include "cli/cli_window.h"
#include "paving/sivia.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

using namespace vantrelo;

namespace {

using edit_texts = std::array<std::string, 6>;

const edit_texts start_up{"x^2", "y^2", "-1", "1", "-0.1", "0.1"};
const edit_texts m_function{"x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", "-4", "4", "0", ".2"};
const edit_texts ribbon_function{"(1-y)*Cos(x)+1/2*x", "(1-y)*Sin(x)", "-1", "4", "0", ".1"};

void run_example(benchmark::State &state, const edit_texts &edits, paving_engine engine,
                 unsigned threads, double epsilon) {
    long boxes = 0;
    for (auto _ : state) {
        cli_window window(edits);
        pave_options options;
        options.engine = engine;
        options.threads = threads;
        options.epsilon = epsilon;
        options.on_drawn = [&boxes](const box &, int) { ++boxes; };
        run_sivia(window, options);
    }
    state.counters["boxes"] =
        benchmark::Counter(static_cast<double>(boxes) / static_cast<double>(state.iterations()));
}

void register_example(const std::string &name, const edit_texts &edits) {
    benchmark::RegisterBenchmark((name + "/reference").c_str(), run_example, edits,
                                 paving_engine::reference, 1u, paving_epsilon)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const unsigned threads : {1u, 2u}) {
        benchmark::RegisterBenchmark((name + "/fast/threads:" + std::to_string(threads)).c_str(),
                                     run_example, edits, paving_engine::fast, threads,
                                     paving_epsilon)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

} // namespace

// How the fast engine's time grows as the undecided boxes get smaller.
void register_epsilons() {
    for (const double epsilon : {0.004, 0.002, 0.001}) {
        benchmark::RegisterBenchmark(("m_function/fast/epsilon:" + std::to_string(epsilon)).c_str(),
                                     run_example, m_function, paving_engine::fast, 0u, epsilon)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

int main(int argc, char **argv) {
    register_example("start_up", start_up);
    register_example("m_function", m_function);
    register_example("ribbon_function", ribbon_function);
    register_epsilons();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
