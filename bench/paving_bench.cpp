// Whole runs of the three examples, reference engine against fast engine on 1 and 2 threads.
// Run from a scratch directory: every run writes its six LaTeX files into the working directory.
#include "paving/example_maps.h"
#include "paving/headless_window.h"
#include "paving/number_text.h"
#include "paving/run_driver.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

using namespace vantrelo;

namespace {

run_texts texts_of(std::string_view example) {
    return example_texts(*find_example(example), [](double value) { return float_to_str(value); });
}

void run_example(benchmark::State &state, const run_texts &texts, paving_engine engine,
                 unsigned threads, double epsilon) {
    long boxes = 0;
    for (auto _ : state) {
        headless_window window(texts);
        run_settings settings;
        pave_options &options = settings.options;
        options.engine = engine;
        options.threads = threads;
        options.epsilon = epsilon;
        options.on_drawn = [&boxes](const box &, int) { ++boxes; };
        run_sivia(window, settings);
    }
    state.counters["boxes"] =
        benchmark::Counter(static_cast<double>(boxes) / static_cast<double>(state.iterations()));
}

void register_example(const std::string &name, const run_texts &edits) {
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
                                     run_example, texts_of("m"), paving_engine::fast, 0u, epsilon)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

int main(int argc, char **argv) {
    register_example("start_up", texts_of("start"));
    register_example("m_function", texts_of("m"));
    register_example("ribbon_function", texts_of("ribbon"));
    register_epsilons();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
