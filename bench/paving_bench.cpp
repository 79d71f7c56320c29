// Whole runs of the three examples, reference engine against fast engine on 1 and 2 threads, in
// both rounding modes.
// Run from a scratch directory: every run writes its six LaTeX files into the working directory.
#include "paving/example_maps.h"
#include "paving/headless_window.h"
#include "paving/map_formulas.h"
#include "paving/number_text.h"
#include "paving/paving_run.h"
#include "paving/run_driver.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <array>
#include <string>

using namespace vantrelo;

namespace {

run_texts texts_of(std::string_view example) {
    return example_texts(*find_example(example), [](double value) { return float_to_str(value); });
}

void run_example(benchmark::State &state, const run_texts &texts, paving_engine engine,
                 unsigned threads, double epsilon, rounding_mode rounding) {
    long boxes = 0;
    for (auto _ : state) {
        headless_window window(texts);
        run_settings settings;
        settings.rounding = rounding;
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

// Names end in "/rigorous" for the outward-rounding runs.
void register_example(const std::string &name, const run_texts &edits, rounding_mode rounding) {
    const std::string mode = rounding == rounding_mode::rigorous ? "/rigorous" : "";
    benchmark::RegisterBenchmark((name + "/reference" + mode).c_str(), run_example, edits,
                                 paving_engine::reference, 1u, paving_epsilon, rounding)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const unsigned threads : {1u, 2u}) {
        benchmark::RegisterBenchmark(
            (name + "/fast/threads:" + std::to_string(threads) + mode).c_str(), run_example, edits,
            paving_engine::fast, threads, paving_epsilon, rounding)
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
            list.emplace_back(b);
        bytes_per_box = static_cast<double>(heap_in_use() - before) / boxes;
        benchmark::DoNotOptimize(list);
    }
    state.counters["bytes_per_box"] = bytes_per_box;
    state.counters["counted"] = static_cast<double>(paving_run::waiting_box_bytes);
}

// A domain so wide that the paving would bisect it forever, stopped by a memory budget of
// state.range(0) MB: the process's peak resident memory stays within it, beside what the program
// itself takes. Run it alone, the peak being the whole process's.
void runaway_domain(benchmark::State &state) {
    const map_formulas f = differentiated_map(expression("x^2"), expression("y^2"));
    box X(2, true);
    X[1] = interval(-1e6, 1e6);
    X[2] = interval(-1e6, 1e6);
    pave_options options;
    options.max_memory_bytes = static_cast<std::size_t>(state.range(0)) * 1'000'000;
    long boxes = 0;
    options.on_drawn = [&boxes](const box &, int) { ++boxes; };
    for (auto _ : state) {
        try {
            pave(f, X, options);
        } catch (const budget_exceeded &) {
            continue;
        }
        state.SkipWithError("the paving was not stopped");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;
    state.counters["boxes"] = static_cast<double>(boxes);
}

} // namespace

// How the fast engine's time grows as the undecided boxes get smaller.
void register_epsilons() {
    for (const double epsilon : {0.004, 0.002, 0.001}) {
        benchmark::RegisterBenchmark(("m_function/fast/epsilon:" + std::to_string(epsilon)).c_str(),
                                     run_example, texts_of("m"), paving_engine::fast, 0u, epsilon,
                                     rounding_mode::nearest)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

int main(int argc, char **argv) {
    for (const rounding_mode rounding : {rounding_mode::nearest, rounding_mode::rigorous}) {
        register_example("start_up", texts_of("start"), rounding);
        register_example("m_function", texts_of("m"), rounding);
        register_example("ribbon_function", texts_of("ribbon"), rounding);
    }
    register_epsilons();
    benchmark::RegisterBenchmark("work_list", work_list_bytes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("runaway_domain/max_memory_MB", runaway_domain)
        ->Arg(100)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
