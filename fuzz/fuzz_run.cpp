// The run driver on two formulas and four bound texts from the fuzzer's bytes, then both paving
// engines over the domain, each stopped after a bounded number of boxes: they must draw the same
// boxes in the same order and end the same way.
#include "fuzz_support.h"

#include "interval/fp_fault.h"
#include "paving/headless_window.h"
#include "paving/run_driver.h"

#include <array>
#include <atomic>
#include <vector>

using namespace vantrelo;

namespace {

// Enough boxes to reach the second and third levels of bisection and the preimage tests there.
constexpr int box_cap = 48;
// Each box walks every node of the six formulas many times over: beyond this many nodes, only the
// run driver is tried, so that one input takes seconds at most.
constexpr std::size_t paving_node_cap = 20000;

std::size_t table_nodes(const map_formulas &f) {
    std::size_t nodes = 0;
    for (const expression &e : f.table())
        nodes += e.nodes.size();
    return nodes;
}

struct drawn_box {
    std::array<double, 4> bounds;
    int degree;
    friend bool operator==(const drawn_box &, const drawn_box &) = default;
};

struct paving_outcome {
    std::vector<drawn_box> drawn;
    std::string fault;
};

// The edits are separated by newlines; missing ones are empty.
run_texts edits_of(const std::string &text) {
    run_texts texts;
    std::size_t from = 0;
    for (std::string *edit :
         {&texts.f1, &texts.f2, &texts.x_lower, &texts.x_upper, &texts.y_lower, &texts.y_upper}) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        if (from < text.size())
            *edit = text.substr(from, end - from);
        from = end + 1;
    }
    return texts;
}

paving_outcome pave_capped(run_inputs run, paving_engine engine, unsigned threads) {
    paving_outcome outcome;
    std::atomic<bool> stop = false;
    int settled = 0;
    pave_options &options = run.options;
    options.engine = engine;
    options.threads = threads;
    options.stop = &stop;
    options.on_drawn = [&](const box &b, int degree) {
        outcome.drawn.push_back({{b[1].lower(), b[1].upper(), b[2].lower(), b[2].upper()}, degree});
    };
    options.on_progress = [&](const pave_progress &) {
        if (++settled >= box_cap)
            stop = true;
    };
    try {
        pave(run);
    } catch (const arithmetic_fault &fault) {
        outcome.fault = fault.what();
    } catch (const domain_refused &refusal) {
        outcome.fault = refusal.what();
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    byte_reader bytes(data, size);
    const unsigned threads = 1 + bytes.byte() % 2;
    headless_window window(edits_of(bytes.rest()));
    run_settings settings;
    settings.latex_folder = scratch_folder();
    prepared_run run;
    try {
        run = prepare_run(window, settings);
    } catch (const run_error &) {
        return 0;
    } catch (const arithmetic_fault &) {
        return 0;
    }
    if (!run.unwritten_files.empty())
        fail("a LaTeX file could not be written in the scratch folder");
    if (table_nodes(run.inputs.formulas) > paving_node_cap)
        return 0;
    const paving_outcome reference = pave_capped(run.inputs, paving_engine::reference, 1);
    const paving_outcome fast = pave_capped(run.inputs, paving_engine::fast, threads);
    if (fast.fault != reference.fault)
        fail("the engines end differently: \"" + reference.fault + "\" and \"" + fast.fault + "\"");
    if (fast.drawn != reference.drawn)
        fail("the engines draw different boxes");
    return 0;
}
