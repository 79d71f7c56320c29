// Whole runs of the three examples, reference engine against fast engine on 1 and 2 threads.
// Run from a scratch directory: every run writes its six LaTeX files into the working directory.
#include "paving/example_maps.h"
#include "paving/headless_window.h"
#include "paving/number_text.h"
#include "paving/paving_run.h"
#include "paving/run_driver.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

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

std::size_t heap_in_use() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

// The heap that a work list of a million boxes takes per box, beside what the memory budget counts
// for each (paving_run::waiting_box_bytes).
void work_list_bytes(benchmark::State &state) {
    constexpr std::size_t boxes = 1'000'000;
    const box b(2, true);
    double bytes_per_box = 0;
    for (auto _ : state) {
        const std::size_t before = heap_in_use();
        paving_run::work_list list;
        for (std::size_t i = 0; i < boxes; ++i)
            list.push_back(b);
        bytes_per_box = static_cast<double>(heap_in_use() - before) / boxes;
        benchmark::DoNotOptimize(list);
    }
    state.counters["bytes_per_box"] = bytes_per_box;
    state.counters["counted"] = static_cast<double>(paving_run::waiting_box_bytes);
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
    benchmark::RegisterBenchmark("work_list", work_list_bytes)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
