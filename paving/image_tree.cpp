#include "paving/image_tree.h"

#include "paving/prefetch.h"

#include "interval/fp_fault.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>

#include <sys/mman.h>
#include <unistd.h>

namespace vantrelo {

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

// A whole block takes whole huge pages where the system has them: a walk of the tree reads nodes
// all over its blocks, and on small pages most of those reads would miss the processor's cache of
// address translations, and each page would be mapped on its own. The pairs are made as the
// store gives them: the block's memory is touched no sooner than it is used.
pair_block new_pair_block(std::size_t pairs) {
    const bool whole = pairs == pair_store::block_pairs;
    const std::size_t bytes = whole ? pair_store::huge_page_bytes : pairs * sizeof(node_pair);
    void *memory = ::operator new (bytes, std::align_val_t{pair_store::huge_page_bytes});
#ifdef MADV_HUGEPAGE
    if (whole)
        madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return pair_block(static_cast<node_pair *>(memory));
}

// Blocks of pairs are kept from one paving to the next, up to kept_blocks of them (64 MB): memory
// that the process gives back and takes again is mapped afresh page by page, and on a virtual
// machine that costs as much as the paving's own work on it.
class block_pool {
  public:
    static constexpr std::size_t kept_blocks = 32;

    pair_block take() {
        std::lock_guard lock(mutex_);
        if (free_.empty())
            return new_pair_block(pair_store::block_pairs);
        pair_block block = std::move(free_.back());
        free_.pop_back();
        return block;
    }

    // Takes what it keeps of blocks; the rest stay there, to be freed.
    void give(std::vector<pair_block> &blocks) {
        std::lock_guard lock(mutex_);
        while (!blocks.empty() && free_.size() < kept_blocks) {
            free_.push_back(std::move(blocks.back()));
            blocks.pop_back();
        }
    }

  private:
    std::mutex mutex_;
    std::vector<pair_block> free_;
};

block_pool &pool() {
    static block_pool blocks;
    return blocks;
}

bool same_region(const tree_node &n, const box &a) {
    for (int i = 0; i < 2; ++i) {
        if (n.region_lower(i) != a[i + 1].lower() || n.region_upper(i) != a[i + 1].upper())
            return false;
    }
    return true;
}

std::uint8_t bit_if(bool set, std::uint8_t bit) { return set ? bit : 0; }

std::size_t page_bytes() {
    static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

} // namespace

// The budget in bytes that the options document.
static_assert(sizeof(tree_node) == 88 && sizeof(node_pair) == kept_pair_bytes);

static_assert(pair_store::block_pairs * sizeof(node_pair) <= pair_store::huge_page_bytes);
static_assert(std::is_trivially_destructible_v<node_pair>);

void pair_block_free::operator()(node_pair *block) const {
    ::operator delete (block, std::align_val_t{pair_store::huge_page_bytes});
}

namespace {

// The region's components are the domain's, bisected: never empty nor partial, so their bounds and
// non-degenerate flags say all of them. Leaves the faults to the caller.
void fill_values(tree_node &n, const box &region, const box &image) {
    std::uint8_t flags = n.flags & tree_node::kept_bit;
    for (int i = 0; i < 2; ++i) {
        n.region_lo[i] = region[i + 1].lo;
        n.region_hi[i] = region[i + 1].hi;
        flags |= bit_if(region[i + 1].non_degenerate, tree_node::region_non_degenerate_bit[i]);
    }
    for (int i = 0; i < 2; ++i) {
        const interval &f = image[i + 1];
        n.image_lower[i] = f.lower();
        n.image_upper[i] = f.upper();
        flags |= bit_if(f.non_degenerate, tree_node::image_non_degenerate_bit[i]);
        flags |= bit_if(f.empty, tree_node::image_empty_bit[i]);
    }
    n.width = width(region);
    n.flags = flags;
}

void fill(tree_node &n, const box &region, const table_evaluator &formulas) {
    n.faults = static_cast<std::uint8_t>(
        faults_of([&] { fill_values(n, region, formulas.image(region)); }));
}

void mark_nested(node_pair &pair, const tree_node &parent) {
    if (!parent.nested())
        return;
    const target_bounds outer(parent);
    for (tree_node &half : pair.half) {
        if (within(target_bounds(half), outer))
            half.flags |= tree_node::nested_bit;
    }
}

// Reading the flags costs as much as a node's arithmetic, and a pair seldom raises any: the
// flags are read once, after the whole pair is made. They are sticky, so none raised means none
// was raised before the pair either. Otherwise the pair is made again part by part from clear
// flags to tell whose they are, and what was raised stays raised.
void fill_pair(node_pair &pair, const tree_node &n, const table_evaluator &formulas) {
    box lower_half = n.region(), upper_half = n.region();
    cut_widest(lower_half, upper_half);
    box images[2];
    formulas.image_pair(lower_half, upper_half, images[0], images[1]);
    fill_values(pair.half[0], lower_half, images[0]);
    fill_values(pair.half[1], upper_half, images[1]);
    const int raised = raised_fp_faults();
    if (raised == 0) {
        for (tree_node &half : pair.half)
            half.faults = half.split_faults = 0;
        return;
    }
    {
        fp_fault_scope again;
        const int faults = faults_of([&] { bisect(n.region(), lower_half, upper_half); });
        pair.half[0].split_faults = pair.half[1].split_faults = static_cast<std::uint8_t>(faults);
        fill(pair.half[0], lower_half, formulas);
        fill(pair.half[1], upper_half, formulas);
    }
    raise_fp_faults(raised);
}

void split(node_pair &pair, const tree_node &n, const table_evaluator &formulas) {
    fill_pair(pair, n, formulas);
    mark_nested(pair, n);
}

} // namespace

image_tree::image_tree(const box &domain, const table_evaluator &formulas) {
    fill(root_, domain, formulas);
    root_.flags |= tree_node::kept_bit | tree_node::nested_bit;
}

pair_store::pair_store(std::size_t budget, std::size_t most_pairs)
    : blocks_(std::make_unique<pair_block[]>(most_pairs / block_pairs + 1)), budget_(budget),
      runs_(std::make_unique<std::atomic<run_state>[]>(most_pairs / claim_pairs + 1)) {
    for (std::size_t r = 0; r <= most_pairs / claim_pairs; ++r)
        runs_[r].store(no_owner, std::memory_order_relaxed);
}

pair_store::~pair_store() {
    // A short last block is not the pool's size: it is freed with the store.
    std::vector<pair_block> whole;
    for (std::size_t b = 0; b + (short_last_ ? 1 : 0) < block_count_; ++b)
        whole.push_back(std::move(blocks_[b]));
    pool().give(whole);
}

std::size_t pair_store::block_bytes(std::size_t b) const {
    const std::size_t page = page_bytes();
    // A short block's last page may hold what follows it.
    return short_last_ && b + 1 == block_count_ ? short_pairs_ * sizeof(node_pair) / page * page
                                                : huge_page_bytes;
}

// Gives the pages of the pairs past budget back to the system, as the store of outcomes takes
// those bytes; they are mapped again, zeroed, if a later budget needs them.
void pair_store::release_past(std::size_t budget) {
    const std::size_t page = page_bytes();
    for (std::size_t b = budget / block_pairs; b < block_count_ && b * block_pairs < touched_;
         ++b) {
        const std::size_t first = b * block_pairs;
        const std::size_t begin = (std::max(budget, first) - first) * sizeof(node_pair);
        const std::size_t from = (begin + page - 1) / page * page;
        const std::size_t to =
            std::min((touched_ - first) * sizeof(node_pair) + page - 1, block_bytes(b)) / page *
            page;
        if (to > from)
            madvise(reinterpret_cast<char *>(blocks_[b].get()) + from, to - from, MADV_DONTNEED);
    }
    touched_ = std::min(touched_, budget);
}

// A short last block is dropped when the new budget needs more of it than it holds: it is made
// again larger, or whole. Kept otherwise, it is not mapped afresh page by page at each renewal.
void pair_store::reset(std::size_t budget) {
    touched_ = std::max(touched_, std::min(claimed_.load(std::memory_order_relaxed), budget_));
    if (short_last_ && budget > (block_count_ - 1) * block_pairs + short_pairs_) {
        blocks_[--block_count_].reset();
        short_last_ = false;
        touched_ = std::min(touched_, block_count_ * block_pairs);
        ready_.store(block_count_, std::memory_order_relaxed);
    }
    release_past(budget);
    claimed_.store(0, std::memory_order_relaxed);
    taken_.store(0, std::memory_order_relaxed);
    budget_ = budget;
    ++renewal_;
}

// Once the budget is spent, every test asks again: it reads the count rather than adding to it.
// Every run that the count passes is taken, by this claim or before it: none is left behind.
std::size_t pair_store::claim(unsigned owner) {
    while (claimed_.load(std::memory_order_relaxed) < budget_) {
        const std::size_t first = claimed_.fetch_add(claim_pairs, std::memory_order_relaxed);
        if (first >= budget_)
            break;
        if (take(first / claim_pairs, owner))
            return first;
    }
    return budget_;
}

std::size_t pair_store::claim_own(std::size_t &below, unsigned owner) {
    while (below > 0) {
        --below;
        const run_state state = runs_[below].load(std::memory_order_relaxed);
        if ((state & no_owner) == owner && take(below, owner))
            return below * claim_pairs;
    }
    return budget_;
}

bool pair_store::take(std::size_t r, unsigned owner) {
    run_state state = runs_[r].load(std::memory_order_relaxed);
    if (state >> 16 == renewal_ || !runs_[r].compare_exchange_strong(state, renewal_ << 16 | owner,
                                                                     std::memory_order_relaxed)) {
        return false;
    }
    const std::size_t end = std::min((r + 1) * claim_pairs, budget_);
    taken_.fetch_add(end - r * claim_pairs, std::memory_order_relaxed);
    make_blocks_to(end);
    return true;
}

// The last block holds only what is left of the budget, so that the store takes no more memory
// than its budget says.
void pair_store::make_blocks_to(std::size_t end) {
    const std::size_t needed = (end + block_pairs - 1) / block_pairs;
    if (ready_.load(std::memory_order_acquire) >= needed)
        return;
    std::lock_guard lock(make_mutex_);
    while (block_count_ < needed) {
        const std::size_t left = budget_ - block_count_ * block_pairs;
        short_last_ = left < block_pairs;
        short_pairs_ = left;
        blocks_[block_count_++] = short_last_ ? new_pair_block(left) : pool().take();
    }
    ready_.store(block_count_, std::memory_order_release);
}

node_pair *pair_claim::allocate() {
    if (next_ == end_) {
        next_ = store_.claim_own(own_below_, owner_);
        if (next_ == store_.budget_)
            next_ = store_.claim(owner_);
        end_ = std::min(next_ + pair_store::claim_pairs, store_.budget_);
        if (next_ == end_)
            return nullptr;
    }
    // The pairs a run gives were last read by every thread's walks before the tree's renewal: the
    // lines of a pair given soon are asked for in writing now, so that filling it does not wait
    // for the other cores to give them up.
    if (next_ + prefetched_ahead < end_) {
        const char *ahead =
            reinterpret_cast<const char *>(store_.pair_at(next_ + prefetched_ahead));
        for (std::size_t b = 0; b < sizeof(node_pair); b += 64)
            prefetch_for_writing(ahead + b);
        prefetch_for_writing(ahead + sizeof(node_pair) - 1);
    }
    return std::construct_at(store_.pair_at(next_++));
}

node_pair *spill_pairs::take() {
    if (used_ == pairs_.size()) {
        pairs_.push_back(std::make_unique<node_pair>());
    } else {
        std::construct_at(pairs_[used_].get());
    }
    return pairs_[used_++].get();
}

void spill_pairs::clear() {
    used_ = 0;
    if (pairs_.size() > kept_pairs)
        pairs_.resize(kept_pairs);
}

const node_pair *image_tree::make_children(const tree_node &n, pair_claim &claim,
                                           spill_pairs &spill,
                                           const table_evaluator &formulas) const {
    node_pair *pair = n.kept() ? claim.allocate() : nullptr;
    if (pair == nullptr) {
        node_pair *made = spill.take();
        split(*made, n, formulas);
        return made;
    }
    pair->half[0].flags = pair->half[1].flags = tree_node::kept_bit;
    split(*pair, n, formulas);
    // A pair that loses the race stays unused in the store.
    node_pair *made = nullptr;
    return n.children.compare_exchange_strong(made, pair, std::memory_order_acq_rel) ? pair : made;
}

const tree_node *image_tree::half_of(const tree_node &n, const box &a, pair_claim &claim,
                                     spill_pairs &spill, const table_evaluator &formulas) const {
    const node_pair &halves = children(n, claim, spill, formulas);
    for (const tree_node &half : halves.half) {
        if (same_region(half, a))
            return &half;
    }
    return nullptr;
}

// The halves share every bound but the one cut, so a box of the tree lies in the upper half when
// its lower bounds are not below the upper half's.
const tree_node *image_tree::find(const box &a, pair_claim &claim, spill_pairs &spill,
                                  const table_evaluator &formulas) const {
    const double w = width(a);
    const tree_node *n = &root_;
    while (!same_region(*n, a)) {
        if (!(n->width > w))
            return nullptr;
        const node_pair &halves = children(*n, claim, spill, formulas);
        const tree_node &upper = halves.half[1];
        const bool in_upper =
            a[1].lower() >= upper.region_lower(0) && a[2].lower() >= upper.region_lower(1);
        n = &halves.half[in_upper ? 1 : 0];
    }
    return n;
}

} // namespace vantrelo
