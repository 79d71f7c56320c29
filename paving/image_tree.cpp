#include "image_tree.h"

#include "fp_fault.h"

tree_node::~tree_node() { delete children.load(); }

namespace {

// Runs make and returns the faults it raised. They stay raised: the test that makes a node reads
// it at once, where they would be raised again. Clearing the flags is slow, so it is done only
// when some were raised before and what make adds could not be told apart otherwise.
template <typename Make> int faults_of(Make make) {
    const int before = raised_fp_faults();
    if (before == 0) {
        make();
        return raised_fp_faults();
    }
    fp_fault_scope scope;
    make();
    const int raised = raised_fp_faults();
    raise_fp_faults(before);
    return raised;
}

} // namespace

image_tree::image_tree(const box &domain, const compiled_table &formulas, std::size_t node_budget)
    : formulas_(formulas), node_budget_(node_budget) {
    fill(root_, domain);
    root_.kept = true;
}

void image_tree::fill(tree_node &n, const box &region) const {
    n.region = region;
    n.faults = faults_of([&] {
        n.image = formulas_.image(n.region);
        n.width = width(n.region);
    });
}

std::unique_ptr<node_pair> image_tree::split(const tree_node &n) const {
    auto pair = std::make_unique<node_pair>();
    box lower_half, upper_half;
    pair->split_faults = faults_of([&] { bisect(n.region, lower_half, upper_half); });
    fill(pair->half[0], lower_half);
    fill(pair->half[1], upper_half);
    return pair;
}

const node_pair &image_tree::children(const tree_node &n,
                                      std::vector<std::unique_ptr<node_pair>> &spill) {
    node_pair *made = n.children.load(std::memory_order_acquire);
    if (made == nullptr) {
        std::unique_ptr<node_pair> pair = split(n);
        const bool keep = n.kept && kept_.load(std::memory_order_relaxed) + 2 <= node_budget_;
        if (!keep && n.kept) {
            spill.push_back(std::move(pair));
            raise_fp_faults(spill.back()->split_faults);
            return *spill.back();
        }
        pair->half[0].kept = pair->half[1].kept = keep;
        if (n.children.compare_exchange_strong(made, pair.get(), std::memory_order_acq_rel)) {
            made = pair.release();
            if (keep)
                kept_.fetch_add(2, std::memory_order_relaxed);
        }
    }
    raise_fp_faults(made->split_faults);
    return *made;
}
