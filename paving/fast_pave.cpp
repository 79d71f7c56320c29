#include "image_tree.h"
#include "paving_run.h"
#include "preimage_proof.h"
#include "run_state.h"
#include "worker_pool.h"

#include "fp_fault.h"

#include <exception>
#include <thread>

namespace {

// What the kept tree may hold: about 200 bytes a node, so some 400 MB at most.
constexpr std::size_t kept_node_budget = 2'000'000;
// Boxes tested at once: enough to keep every core busy between two rounds of drawing.
constexpr std::size_t batch_size = 256;

// The image of the node meets Y: the component intersections that the box intersection makes,
// in its order, without building the box.
bool meets(const box &image, const box &Y) {
    for (int i = 1; i <= 2; ++i) {
        if (intersect(image[i], Y[i]).empty)
            return false;
    }
    return true;
}

// count_preimages over the kept tree: the same boxes visited in the same order.
int tree_count(image_tree &tree, const compiled_table &table, const box &Y, double eps) {
    tab_disjoint clusters;
    std::vector<std::unique_ptr<node_pair>> spill;
    std::vector<const tree_node *> work{&tree.root()};
    while (!work.empty()) {
        const tree_node &n = *work.back();
        work.pop_back();
        raise_fp_faults(n.faults);
        if (!meets(n.image, Y))
            continue;
        if (n.width > eps) {
            const node_pair &halves = tree.children(n, spill);
            work.push_back(&halves.half[0]);
            work.push_back(&halves.half[1]);
        } else {
            clusters.add_box(n.region);
        }
    }
    clusters.merge_clusters();
    return preimage_proof::proven_count(clusters, Y, table);
}

struct box_test {
    int degree = 0;
    int faults = 0;
    std::exception_ptr error;
};

class fast_engine {
  public:
    fast_engine(const box &X, const pave_options &options)
        : table_(formula_table), tree_(X, table_, kept_node_budget),
          pool_(options.threads != 0 ? options.threads
                                     : std::max(1u, std::thread::hardware_concurrency())),
          run_(X, options) {}

    void run() {
        std::vector<box> batch;
        std::vector<box_test> tests;
        while (!run_.done()) {
            batch.clear();
            while (batch.size() < batch_size && run_.waiting() > 0)
                batch.push_back(run_.take());
            tests.assign(batch.size(), box_test{});
            pool_.run(batch.size(), [&](std::size_t i) { test(batch[i], tests[i]); });
            settle_in_order(batch, tests);
        }
        run_.finish();
    }

  private:
    compiled_table table_;
    image_tree tree_;
    worker_pool pool_;
    paving_run run_;

    void test(const box &a, box_test &result) {
        if (run_.is_small(a))
            return;
        try {
            fp_fault_scope scope;
            result.degree = tree_count(tree_, table_, table_.image(a), width(a));
            result.faults = raised_fp_faults();
        } catch (...) {
            result.error = std::current_exception();
        }
    }

    // The boxes of a batch are settled in list order, so drawing, bisection and any fault happen
    // exactly as one box at a time would have them.
    void settle_in_order(const std::vector<box> &batch, const std::vector<box_test> &tests) {
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (i > 0 && run_.stop_requested())
                return;
            if (run_.is_small(batch[i])) {
                run_.settle(batch[i], paving_run::undecided);
                continue;
            }
            if (tests[i].error)
                std::rethrow_exception(tests[i].error);
            throw_fp_faults(tests[i].faults);
            run_.settle(batch[i], tests[i].degree);
        }
    }
};

} // namespace

void pave_fast(const box &X, const pave_options &options) { fast_engine(X, options).run(); }
