// The run driver on two formulas and four bound texts from the fuzzer's bytes, then both paving
// engines over the domain, each stopped after a bounded number of boxes: they must draw the same
// boxes in the same order and end the same way.
#include "fuzz_support.h"

#include "interval/fp_fault.h"
#include "paving/number_text.h"
#include "paving/raster_canvas.h"
#include "paving/run_state.h"
#include "paving/sivia.h"

#include <array>
#include <atomic>
#include <vector>

using namespace vantrelo;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    silence_stdout();
    return 0;
}

namespace {

// Enough boxes to reach the second and third levels of bisection and the preimage tests there.
constexpr int box_cap = 48;
// Each box walks every node of the six formulas many times over: beyond this many nodes, only the
// run driver is tried, so that one input takes seconds at most.
constexpr std::size_t paving_node_cap = 20000;

std::size_t table_nodes() {
    std::size_t nodes = 0;
    for (const expression &e : formula_table)
        nodes += e.nodes.size();
    return nodes;
}

class fuzz_window : public run_window {
  public:
    explicit fuzz_window(const std::array<std::string, 6> &edits) : edits_(edits) {}

    std::string edit_text(int k) const override { return edits_[k - 1]; }
    void set_label_caption(int, const std::string &) override {}
    canvas &paint_box(int k) override {
        if (k == 1)
            return domain_;
        return image_;
    }
    std::string number_text(double value) const override { return float_to_str(value); }

  private:
    std::array<std::string, 6> edits_;
    raster_canvas domain_{497, 361};
    raster_canvas image_{337, 265};
};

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
std::array<std::string, 6> edits_of(const std::string &text) {
    std::array<std::string, 6> edits;
    std::size_t from = 0;
    for (std::string &edit : edits) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        if (from < text.size())
            edit = text.substr(from, end - from);
        from = end + 1;
    }
    return edits;
}

paving_outcome pave_capped(const box &domain, paving_engine engine, unsigned threads) {
    paving_outcome outcome;
    std::atomic<bool> stop = false;
    int settled = 0;
    pave_options options;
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
        pave(domain, options);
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
    fuzz_window window(edits_of(bytes.rest()));
    const inside_scratch_folder scratch;
    box domain;
    try {
        domain = prepare_run(window);
    } catch (const run_error &) {
        return 0;
    } catch (const arithmetic_fault &) {
        return 0;
    }
    if (!window.unwritten_files.empty())
        fail("a LaTeX file could not be written in the scratch folder");
    if (table_nodes() > paving_node_cap)
        return 0;
    const paving_outcome reference = pave_capped(domain, paving_engine::reference, 1);
    const paving_outcome fast = pave_capped(domain, paving_engine::fast, threads);
    if (fast.fault != reference.fault)
        fail("the engines end differently: \"" + reference.fault + "\" and \"" + fast.fault + "\"");
    if (fast.drawn != reference.drawn)
        fail("the engines draw different boxes");
    return 0;
}
