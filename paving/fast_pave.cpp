#include "paving/image_tree.h"
#include "paving/paving_run.h"
#include "paving/prefetch.h"
#include "paving/preimage.h"
#include "paving/preimage_proof.h"
#include "paving/region_clusters.h"
#include "paving/subtree_list.h"
#include "paving/test_outcomes.h"

#include "interval/fp_fault.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfenv>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace vantrelo {

namespace {

// What half_count gives where a test from the gathered regions is not sure to be the test's.
constexpr int unknown_degree = INT_MIN;

// The list is cut into this many groups once it holds share_at entries: enough for the threads to
// share each level of the paving evenly, with the claims of its last level few enough that the
// drawing thread is left with little to draw alone at the end.
constexpr std::size_t group_count = 128;
constexpr std::size_t share_at = 2 * group_count;
// How often the drawing thread, settling a claim of its own, draws the claims before it that are
// ready, in boxes.
constexpr std::size_t draw_every = 32;

// The least the tree may keep, in bytes, when the memory budget allows it: with fewer nodes the
// tests would make again, after each renewal, the levels they all share. A coarse paving's
// process takes 6 to 7 MB in all with the reference engine: more would double that.
constexpr std::size_t tree_floor_bytes = std::size_t{4} << 20;

// The store of outcomes starts small. Where the tests find their outcomes there (found_to_grow of
// them between two renewals of the tree), it grows to the most of the tree's bytes that
// outcome_part gives it, which the tree leaves: a test whose outcome is found reads little of the
// tree, and the store keeps the outcomes of about half a level of the paving.
constexpr std::size_t outcomes_first_bytes = std::size_t{256} << 10;
constexpr std::size_t found_to_grow = 1024;
constexpr std::size_t outcome_part(std::size_t tree_part) { return tree_part / 4 * 3; }

unsigned threads_of(const pave_options &options) {
    return std::max(1u,
                    options.threads != 0 ? options.threads : std::thread::hardware_concurrency());
}

// Whether the intersection of the node's image with Y would be flagged empty, without building
// it: the same comparisons of the same bounds. (Where a bound is NaN, its computation has already
// raised the invalid-operation fault in this test, so the comparisons' own raising adds nothing.)
// Always inline: the walk calls it at every node.
[[gnu::always_inline]] inline bool meets(const tree_node &n, const target_bounds &Y) {
    for (int i = 0; i < 2; ++i) {
        if (n.image_empty(i) || Y.empty[i] || Y.upper[i] < n.image_lower[i] ||
            n.image_upper[i] < Y.lower[i]) {
            return false;
        }
    }
    return true;
}

// What one thread tests with: its claim of the tree's pairs, its scratch space and the lists of
// its tests, kept from one test to the next. No thread_local storage: see table_evaluator.
struct alignas(64) workspace {
    workspace(pair_store &pairs, unsigned thread, const compiled_table &table)
        : thread(thread), claim(pairs, thread), formulas(table) {}

    const unsigned thread; // its index among the engine's threads, the drawing one's 0
    pair_claim claim;
    spill_pairs spill;
    table_evaluator formulas;
    std::vector<const tree_node *> waiting;
    // The regions the last test gathered, in order, whether it gathered them all, and its box's
    // node: what the tests of the box's halves start from.
    std::vector<const tree_node *> gathered;
    bool gathered_all = false;
    const tree_node *own = nullptr;
    // The last test's outcome was found in the store of outcomes: it gathered nothing.
    bool recalled = false;
    // The last test's target, as the store of outcomes tells it.
    test_outcomes::key own_key;
    recall_rate rate;
    keep_clock clock;
    // The outcomes this thread found in the store since the tree's last renewal.
    std::size_t found = 0;
    // The gathered regions of the box whose halves are being tested, and of the boxes below it
    // whose own halves are, by level: the box's at 0.
    std::array<std::vector<const tree_node *>, known_tests::levels> gathered_by_level;
    region_clusters clusters;
    tab_disjoint merged;
};

// preimage_proof::dooms_its_cluster of the node's region, looked at once per node: tests of
// neighbouring boxes gather the same regions, and looking costs an evaluation of the Jacobian.
bool dooms_its_cluster(const tree_node &n, const table_evaluator &formulas) {
    std::uint8_t look = n.cluster_look.load(std::memory_order_relaxed);
    if (look == tree_node::look_unknown) {
        look = preimage_proof::dooms_its_cluster(n.region(), formulas) ? tree_node::look_dooms
                                                                       : tree_node::look_spares;
        n.cluster_look.store(look, std::memory_order_relaxed);
    }
    return look == tree_node::look_dooms;
}

// The regions of width at most eps whose image meets Y, into the clusters of w, in the order in
// which count_preimages bisects its way to them: depth first, the upper half first, the lower
// halves waiting on a stack. The walk starts from the nodes on w.waiting, the last one first.
// False when a region past regions_before_looking dooms its cluster, as promising_clusters stops
// there.
bool gather(const image_tree &tree, workspace &w, const target_bounds &Y, double eps) {
    w.gathered.clear();
    std::size_t gathered = 0;
    while (!w.waiting.empty()) {
        const tree_node *n = w.waiting.back();
        w.waiting.pop_back();
        while (true) {
            if (n->faults != 0)
                raise_fp_faults(n->faults);
            if (!meets(*n, Y))
                break;
            if (n->width > eps) {
                const node_pair &halves = tree.children(*n, w.claim, w.spill, w.formulas);
                w.waiting.push_back(&halves.half[0]);
                n = &halves.half[1];
                continue;
            }
            if (++gathered > preimage_proof::regions_before_looking &&
                dooms_its_cluster(*n, w.formulas)) {
                return false;
            }
            w.clusters.add(n->region_component(0), n->region_component(1));
            w.gathered.push_back(n);
            break;
        }
    }
    return true;
}

// Where a test may take its outcome from the store, and where the tests give theirs: a test that
// would raise its node's faults, which end a run that rounds to nearest, finds nothing there.
struct outcome_recall {
    test_outcomes &store;
    bool rigorous;
    // The outcome of a test of n, the last test's node, from the store.
    known_test find(const tree_node &n, workspace &w) const {
        w.own_key = test_outcomes::key(n);
        if (!rigorous && n.faults != 0)
            return {};
        const known_test k = store.find(w.own_key, w.rate);
        w.found += k.known();
        return k;
    }
    // Asks for what find(n, w) will read of the store, ahead of it.
    void prefetch(const tree_node &n, const workspace &w) const {
        store.prefetch(test_outcomes::key(n), w.rate);
    }
    // The outcome of the last test, which raised nothing, into the store.
    void keep(known_test outcome, workspace &w) const {
        store.keep(w.own_key, outcome, w.rate, w.clock);
    }
};

// The rest of a test once its target (Y, and its bounds as the walk compares them) and width are
// known, the walk starting from w.waiting.
int count_from_waiting(const image_tree &tree, workspace &w, const box &Y,
                       const target_bounds &target, double eps) {
    w.clusters.clear();
    w.gathered_all = gather(tree, w, target, eps);
    if (!w.gathered_all)
        return 0;
    w.clusters.merge();
    w.clusters.copy_to(w.merged);
    return preimage_proof::proven_count(w.merged, Y, w.formulas);
}

// The preimage test of box a over the kept tree: the same boxes visited in the same order, the same
// faults raised. The image enclosure and width of a are those of its node, when the tree has it.
// Sets w.recalled when the outcome comes from the store.
int tree_count(const image_tree &tree, workspace &w, const box &a, const outcome_recall &recall) {
    w.spill.clear();
    w.gathered_all = false;
    w.recalled = false;
    w.own = tree.find(a, w.claim, w.spill, w.formulas);
    // Finding the node may raise faults of nodes that the test itself would not read.
    const fp_fault_scope forget;
    if (w.own != nullptr) {
        if (const known_test k = recall.find(*w.own, w); k.known()) {
            w.recalled = true;
            return k.degree();
        }
    }
    const box Y = w.own != nullptr ? w.own->image() : w.formulas.image(a);
    const double eps = w.own != nullptr ? w.own->width : width(a);
    if (w.own != nullptr)
        raise_fp_faults(w.own->faults);
    if (preimage_proof::outside_domain_of_f(Y, w.formulas))
        return outside_domain;
    w.waiting.assign(1, &tree.root());
    return count_from_waiting(tree, w, Y, target_bounds(Y), eps);
}

// How many levels below a the paving tests: each bisection halves the widest component, and boxes
// no wider than eps are drawn without a test. The rounding of midpoints is left out: the count
// only chooses which tests are made ahead.
int tested_levels_below(const box &a, double eps) {
    std::array<double, 2> w = {a[1].width(), a[2].width()};
    int levels = 0;
    while (true) {
        w[w[1] > w[0] ? 1 : 0] *= 0.5;
        if (!(std::max(w[0], w[1]) > eps))
            return levels;
        ++levels;
    }
}

bool nested_where_met(const std::vector<const tree_node *> &regions, const target_bounds &Y) {
    return std::all_of(regions.begin(), regions.end(),
                       [&Y](const tree_node *n) { return n->nested() || !meets(*n, Y); });
}

// The test of a half of a box tested without a fault, walking from the regions that test gathered
// (from) instead of from the root, where that visits the same nodes: the half's node is a child of
// the box's, its image lies within the box's and every gathered region that its image meets has
// an image nested in its ancestors'. A walk from the root would then reach, at the box's width,
// those of the gathered regions that the half's image meets, in the same order, and the nodes
// above them raised nothing. unknown_degree where that is not sure, and where nothing was gathered
// (from is null) and the store has no outcome. Sets w.own to the half's node, and w.recalled as
// tree_count does.
int half_count(const image_tree &tree, workspace &w, const box &half, const tree_node &parent,
               const target_bounds &parent_Y, const std::vector<const tree_node *> *from,
               const outcome_recall &recall) {
    w.gathered_all = false;
    w.recalled = false;
    w.own = tree.half_of(parent, half, w.claim, w.spill, w.formulas);
    if (w.own == nullptr)
        return unknown_degree;
    const tree_node *own = w.own;
    // The other half's test comes next, and its look in the store is a read of memory far from
    // the core: it is started now, while this half is tested.
    if (const node_pair *pair = parent.children.load(std::memory_order_acquire);
        pair != nullptr && own == &pair->half[0]) {
        recall.prefetch(pair->half[1], w);
    }
    const fp_fault_scope forget;
    if (const known_test k = recall.find(*own, w); k.known()) {
        w.recalled = true;
        return k.degree();
    }
    if (from == nullptr)
        return unknown_degree;
    const box Y = own->image();
    const double eps = own->width;
    raise_fp_faults(own->faults);
    if (preimage_proof::outside_domain_of_f(Y, w.formulas))
        return outside_domain;
    const target_bounds target(Y);
    if (!(eps <= parent.width) || !within(target, parent_Y) || !nested_where_met(*from, target)) {
        return unknown_degree;
    }
    w.waiting.assign(from->rbegin(), from->rend());
    return count_from_waiting(tree, w, Y, target, eps);
}

// A moment's wait in a spin loop, without giving up the core.
inline void pause() { __builtin_ia32_pause(); }

// Waits in a spin loop; after a while, gives the core up to the thread waited for, which may need
// it when there are more threads than cores.
class spin_wait {
  public:
    void once() {
        if (++spins_ < 256) {
            pause();
        } else {
            std::this_thread::yield();
        }
    }

  private:
    unsigned spins_ = 0;
};

// Waits until value is no longer seen: spinning a moment first, as it mostly changes within
// microseconds, then asleep, since a core kept by a thread that only waits is lost to the others
// (and on a shared machine, to the run). Whoever changes value notifies.
void wait_for_change(const std::atomic<std::size_t> &value, std::size_t seen) {
    for (int i = 0; i < 2048; ++i) {
        if (value.load(std::memory_order_acquire) != seen)
            return;
        pause();
    }
    value.wait(seen, std::memory_order_acquire);
}

// Who reads the tree, and its renewal. A test reads the tree between enter() and leave(); once a
// renewal is asked, no test enters, and a thread that leaves while none reads renews the tree.
// Each thread says that it reads in a flag on a cache line of its own, which no other thread
// writes: a count of readers, changed by every test of every thread, had its line fetched from
// the other core at each test. Every operation is sequentially consistent: a test that enters
// either is seen reading by the thread that would renew, or sees the renewal asked and reads
// nothing.
class tree_gate {
  public:
    explicit tree_gate(unsigned threads) : reading_(threads) {}

    void ask_renewal() {
        int expected = open;
        state_.compare_exchange_strong(expected, asked);
    }

    // False while a renewal is asked or under way: the caller reads nothing of the tree then, and
    // may have renewed it itself.
    template <typename Renew> bool enter(unsigned thread, Renew renew) {
        reading_[thread].flag.store(true);
        if (state_.load() == open)
            return true;
        leave(thread, renew);
        return false;
    }

    // A thread that sees another still reading leaves the renewal to it, as it leaves; one that
    // enters and finds the renewal asked takes it up too, as it leaves at once.
    template <typename Renew> void leave(unsigned thread, Renew renew) {
        reading_[thread].flag.store(false);
        if (state_.load() != asked)
            return;
        int expected = asked;
        if (!state_.compare_exchange_strong(expected, renewing))
            return;
        if (std::any_of(reading_.begin(), reading_.end(),
                        [](const reader &r) { return r.flag.load(); })) {
            state_.store(asked);
            return;
        }
        renew();
        state_.store(open);
    }

  private:
    enum : int { open, asked, renewing };
    struct alignas(64) reader {
        std::atomic<bool> flag{false};
    };
    std::vector<reader> reading_;
    alignas(64) std::atomic<int> state_{open};
};

// What a box taken from the list comes to: its degree (paving_run::undecided for a box too small
// to test), what its test raised or threw, and what is known of its halves' tests.
struct box_outcome {
    int degree = 0;
    int faults = 0;
    std::exception_ptr error;
    std::array<known_tests, 2> halves{};
};

// An entry settled by a thread, waiting to be drawn in its place.
struct settled_entry {
    stored_box entry;
    int degree = paving_run::undecided; // and so for an entry that holds both halves of a box
    std::uint8_t faults = 0;            // raised by its test (FE_* bits): the run ends there
    bool failed = false;                // its test threw the claim's error: the run ends there
};
// In 48 bytes: on two threads, a sixteenth of a level may wait so.
static_assert(sizeof(settled_entry) <= 48 && FE_ALL_EXCEPT <= UINT8_MAX);

// The entries of one part of the list settled by the thread that claimed them, and the number of
// the claim, plus one, once they are all there.
struct alignas(64) settled_claim {
    std::vector<settled_entry> entries;
    std::exception_ptr error;
    // The claim stopped on error, which is raised once its entries are drawn: out of memory for
    // the entries or the group's list, which a helper cannot throw to the caller.
    bool cut_short = false;
    alignas(64) std::atomic<std::size_t> done{0};
};

// Once the work list holds share_at entries, it is cut into groups of neighbouring entries, and
// each group keeps the boxes below its own in a list of its own. The threads then claim the groups
// in turn, over and over: a claim settles every entry that its group holds, which are the boxes
// of one level of the list, and queues their halves for the next claim of the group. The entries
// of a claim are settled without drawing them, and the drawing thread draws the claims in their
// order: the drawing, the bisections, the progress reports and any fault come out exactly as one
// box at a time would have them. Every thread claims, the drawing one too when the claim it would
// draw next is not settled yet; claims run at most a window ahead of the drawing, so that the
// settled entries waiting to be drawn stay few.
class fast_engine {
  public:
    explicit fast_engine(const run_inputs &inputs)
        : rigorous_(inputs.formulas.rounding == rounding_mode::rigorous),
          epsilon_(inputs.options.epsilon),
          most_pairs_(tree_budget(inputs.options) / kept_pair_bytes),
          table_(inputs.formulas.table(), inputs.formulas.rounding),
          tree_(inputs.domain, table_evaluator(table_)),
          outcomes_(outcomes_first_bytes, outcome_part(tree_budget(inputs.options))),
          pairs_(store_budget(tree_pairs(0), outcomes_.bytes()), most_pairs_), run_(inputs),
          alone_(epsilon_), threads_(threads_of(inputs.options)),
          window_(std::min<std::size_t>(4 * threads_, group_count / 2)), gate_(threads_) {
        for (unsigned i = 0; i < threads_; ++i)
            workspaces_.push_back(std::make_unique<workspace>(pairs_, i, table_));
        // Telling the caller may throw too (out of memory): the helpers must not outlive this.
        try {
            start_helpers(threads_, inputs.options);
        } catch (...) {
            close();
            throw;
        }
    }

    ~fast_engine() { close(); }

    void run() {
        alone_.add(run_.take_stored());
        waiting_ = 1;
        while (!alone_.empty() && (helpers_.empty() || alone_.entries() < share_at)) {
            if (run_.stop_requested())
                break;
            settle_alone();
        }
        if (!alone_.empty() && !run_.stop_requested()) {
            share_out();
            draw_claims();
        }
        run_.finish();
    }

  private:
    // Outward rounding defines every result: no test ends the run on a fault.
    const bool rigorous_;
    // Boxes no wider are drawn undecided without a test.
    const double epsilon_;
    const std::size_t most_pairs_; // the tree's part of the memory budget, in pairs
    compiled_table table_;
    image_tree tree_;
    test_outcomes outcomes_;
    // The tree's pairs but the root.
    pair_store pairs_;
    // One per thread, the drawing thread's first.
    std::vector<std::unique_ptr<workspace>> workspaces_;
    paving_run run_;
    // The list while the drawing thread paves alone.
    subtree_list alone_;
    // The boxes the whole list holds, as one box at a time would leave it at this point of the
    // drawing; published for the tree's next budget.
    std::size_t waiting_ = 0;
    std::atomic<std::size_t> waiting_seen_{0};
    // The drawing thread's place among the claims, and the claims in a row that found nothing.
    std::size_t next_to_draw_ = 0;
    std::size_t empty_in_a_row_ = 0;
    const unsigned threads_;
    // Claims made ahead of the drawing, at most; fewer than the groups, so that a group's next
    // claim comes after its last one is drawn.
    const std::size_t window_;
    // Set under share_mutex_ when the list is shared out.
    std::vector<std::unique_ptr<subtree_list>> groups_;
    std::vector<std::unique_ptr<settled_claim>> claims_; // claim c in claims_[c % window_]
    alignas(64) std::atomic<std::size_t> claimed_{0};    // claims made
    alignas(64) std::atomic<std::size_t> drawn_{0};      // claims drawn
    tree_gate gate_;
    std::atomic<bool> closing_{false};
    std::mutex share_mutex_;
    std::condition_variable shared_;
    std::vector<std::thread> helpers_;

    // A helper that cannot start (the system refuses threads, or memory for them, under a low
    // ulimit -v) leaves the work to those that did; the caller is told.
    void start_helpers(unsigned threads, const pave_options &options) {
        try {
            for (unsigned i = 1; i < threads; ++i) {
                if (options.helpers_that_start && i > *options.helpers_that_start) {
                    throw std::system_error(
                        std::make_error_code(std::errc::resource_unavailable_try_again),
                        "helper thread refused by helpers_that_start");
                }
                helpers_.emplace_back([this, i] { help(i); });
            }
        } catch (const std::system_error &) {
            tell_started(threads, options);
        } catch (const std::bad_alloc &) {
            tell_started(threads, options);
        }
    }

    void tell_started(unsigned threads, const pave_options &options) const {
        if (options.on_notice) {
            options.on_notice("only " + std::to_string(helpers_.size() + 1) + " of " +
                              std::to_string(threads) + " threads could start");
        }
    }

    void close() {
        {
            std::lock_guard lock(share_mutex_);
            closing_.store(true);
        }
        shared_.notify_all();
        // Wakes the helpers waiting for the window to move.
        drawn_.fetch_add(1);
        drawn_.notify_all();
        for (std::thread &t : helpers_)
            t.join();
    }

    void settle_alone() {
        settled_entry e;
        const std::exception_ptr error = settle_next_of(alone_, e, *workspaces_.front());
        draw_entry(e, error);
        waiting_seen_.store(waiting_, std::memory_order_relaxed);
    }

    // Settles a box taken from the list; the halves of a box of degree 0 are the caller's to
    // queue.
    void settle(const box &a, int degree) {
        --waiting_;
        run_.settle_counted(a, degree, waiting_);
        if (degree == 0)
            waiting_ += 2;
    }

    // Cut again, the box gives the same halves; a stop asked after the lower is drawn leaves the
    // upper, as it would leave the next box.
    void settle_both_halves(const stored_box &entry) {
        box lower_half, upper_half;
        bisect(entry.unpacked(), lower_half, upper_half);
        settle(lower_half, paving_run::undecided);
        if (run_.stop_requested())
            return;
        settle(upper_half, paving_run::undecided);
    }

    // The groups take the entries waiting in runs of neighbours, in order.
    void share_out() {
        std::deque<stored_box> entries = alone_.take_all();
        std::vector<std::unique_ptr<subtree_list>> groups;
        std::vector<std::unique_ptr<settled_claim>> claims;
        for (std::size_t k = 0; k < group_count; ++k)
            groups.push_back(std::make_unique<subtree_list>(epsilon_));
        for (std::size_t i = 0; i < entries.size(); ++i)
            groups[i * group_count / entries.size()]->add(entries[i]);
        for (std::size_t c = 0; c < window_; ++c)
            claims.push_back(std::make_unique<settled_claim>());
        std::lock_guard lock(share_mutex_);
        groups_ = std::move(groups);
        claims_ = std::move(claims);
        shared_.notify_all();
    }

    // Draws the claims in order, claiming one itself when the next to draw is not settled yet,
    // until a claim of every group in a row finds nothing: no group holds a box any more.
    void draw_claims() {
        while (empty_in_a_row_ < group_count) {
            settled_claim &claim = *claims_[next_to_draw_ % window_];
            const std::size_t done = claim.done.load(std::memory_order_acquire);
            if (done != next_to_draw_ + 1) {
                if (!claim_next(0))
                    wait_for_change(claim.done, done);
            } else if (!draw_next(claim)) {
                return;
            }
        }
    }

    // Draws the next claim, settled; false when the user asked to stop.
    bool draw_next(settled_claim &claim) {
        empty_in_a_row_ = claim.entries.empty() ? empty_in_a_row_ + 1 : 0;
        if (!draw(claim))
            return false;
        waiting_seen_.store(waiting_, std::memory_order_relaxed);
        moved_window(++next_to_draw_);
        return true;
    }

    // Between the boxes of a claim it settles, the drawing thread draws the claims before it as
    // they are settled: the window moves on for the helpers, and the progress reports go on.
    void draw_settled_meanwhile() {
        while (true) {
            settled_claim &claim = *claims_[next_to_draw_ % window_];
            if (claim.done.load(std::memory_order_acquire) != next_to_draw_ + 1 ||
                !draw_next(claim)) {
                return;
            }
        }
    }

    void moved_window(std::size_t drawn) {
        drawn_.store(drawn, std::memory_order_release);
        drawn_.notify_all();
    }

    // False when the user asked to stop.
    bool draw(settled_claim &claim) {
        for (const settled_entry &e : claim.entries) {
            if (run_.stop_requested())
                return false;
            draw_entry(e, claim.error);
        }
        if (claim.cut_short)
            std::rethrow_exception(claim.error);
        return true;
    }

    // Draws a settled entry, or raises what its test raised, or threw (error).
    void draw_entry(const settled_entry &e, const std::exception_ptr &error) {
        if (e.entry.holds_both_halves()) {
            settle_both_halves(e.entry);
            return;
        }
        if (e.failed)
            std::rethrow_exception(error);
        throw_fp_faults(e.faults);
        settle(e.entry.unpacked(), e.degree);
    }

    // A helper waits until the list is shared out, then claims what the window lets it.
    void help(unsigned thread) {
        {
            std::unique_lock lock(share_mutex_);
            shared_.wait(lock, [this] { return closing_.load() || !groups_.empty(); });
        }
        while (!closing_.load()) {
            const std::size_t drawn = drawn_.load(std::memory_order_acquire);
            if (!claim_next(thread))
                wait_for_change(drawn_, drawn);
        }
    }

    // Makes the next claim, if the window lets it: false otherwise. Claims in order, whichever
    // thread makes them: a thread that took its groups in turn would be left waiting for the
    // others'.
    bool claim_next(unsigned thread) {
        std::size_t c = claimed_.load(std::memory_order_relaxed);
        do {
            if (c >= drawn_.load(std::memory_order_acquire) + window_)
                return false;
        } while (!claimed_.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel));
        settled_claim &claim = *claims_[c % window_];
        claim.cut_short = false;
        subtree_list &group = *groups_[c % group_count];
        if (thread == 0) {
            // The drawing thread's errors are the run's.
            settle_group(group, claim, *workspaces_.front(), true);
        } else {
            try {
                settle_group(group, claim, *workspaces_[thread], false);
            } catch (...) {
                claim.error = std::current_exception();
                claim.cut_short = true;
            }
        }
        claim.done.store(c + 1, std::memory_order_release);
        claim.done.notify_one();
        return true;
    }

    // Settles what the group holds, queueing the halves of the boxes of degree 0 in it; stops at
    // an entry whose test ends the run, or once the run is stopped. The drawing thread draws what
    // is ready meanwhile, every draw_every boxes.
    void settle_group(subtree_list &group, settled_claim &claim, workspace &w, bool drawing) {
        claim.entries.clear();
        for (std::size_t n = group.entries(); n > 0; --n) {
            if (drawing && n % draw_every == 0)
                draw_settled_meanwhile();
            // Nothing past a stop is drawn: the run ends without waiting for the claim's end.
            if (run_.stop_requested() || closing_.load(std::memory_order_relaxed))
                return;
            settled_entry &e = claim.entries.emplace_back();
            if (std::exception_ptr error = settle_next_of(group, e, w))
                claim.error = error;
            if (e.failed || e.faults != 0)
                return;
        }
    }

    // Takes the next entry of list into e, with its outcome, and queues the halves of a box of
    // degree 0; returns what its test threw, if anything.
    std::exception_ptr settle_next_of(subtree_list &list, settled_entry &e, workspace &w) {
        e.entry = list.take();
        if (e.entry.holds_both_halves())
            return nullptr;
        const box a = e.entry.unpacked();
        const box_outcome o = outcome_of(e.entry, a, w);
        e.degree = o.degree;
        e.faults = static_cast<std::uint8_t>(o.faults);
        e.failed = o.error != nullptr;
        if (!e.failed && e.faults == 0 && o.degree == 0)
            list.queue_halves(a, o.halves);
        return o.error;
    }

    // What is known of entry (whose box is a) before it was taken, or its test now.
    box_outcome outcome_of(const stored_box &entry, const box &a, workspace &w) {
        box_outcome o;
        const known_test known = entry.test();
        if (known.known()) {
            o.degree = known.degree();
            if (o.degree == 0)
                o.halves = entry.halves();
        } else if (run_.is_small(a)) {
            o.degree = paving_run::undecided;
        } else {
            o = tested(a, w);
        }
        return o;
    }

    // Leaves the tree's gate as the test leaves its scope, however it leaves it.
    class tree_reading {
      public:
        tree_reading(fast_engine &engine, unsigned thread) : engine_(engine), thread_(thread) {
            spin_wait wait;
            while (!engine_.gate_.enter(thread_, renewal{&engine_}))
                wait.once();
        }
        ~tree_reading() { engine_.gate_.leave(thread_, renewal{&engine_}); }
        tree_reading(const tree_reading &) = delete;
        tree_reading &operator=(const tree_reading &) = delete;

      private:
        struct renewal {
            fast_engine *engine;
            void operator()() const { engine->renew_tree(); }
        };
        fast_engine &engine_;
        const unsigned thread_;
    };

    box_outcome tested(const box &a, workspace &w) {
        const tree_reading reading(*this, w.thread);
        box_outcome o;
        try {
            fp_fault_scope scope;
            o.degree = tree_count(tree_, w, a, recall());
            o.faults = rigorous_ ? 0 : raised_fp_faults();
        } catch (...) {
            o.error = std::current_exception();
        }
        const bool clean = o.faults == 0 && !o.error && w.own != nullptr;
        if (clean && !w.recalled)
            recall().keep(known_test(o.degree, 0), w);
        if (clean && o.degree == 0 && (w.gathered_all || w.recalled))
            test_halves(a, o.halves, w);
        if (pairs_.nearly_full())
            gate_.ask_renewal();
        return o;
    }

    // The halves of a box of degree 0 are tested at once, while the regions its test gathered are
    // at hand and in this core's cache, and so are the halves of those of degree 0, as deep as
    // known_tests goes; their outcomes wait with them in the work list. A box whose test fails or
    // cannot start from those regions is tested when it is taken. Below a box whose outcome was
    // found in the store, which gathered nothing, the outcomes are only looked up there.
    //
    // The deepest levels of a paving hold most of its tests, and a test from the root costs more
    // the deeper its box: the levels tested ahead end where the paving's tests end, which puts the
    // tests from the root every known_tests::levels + 1 levels counting up from the last.
    void test_halves(const box &a, std::array<known_tests, 2> &halves, workspace &w) {
        const int below = tested_levels_below(a, epsilon_);
        const int depth = below <= known_tests::levels ? below : below % (known_tests::levels + 1);
        if (depth == 0)
            return;
        test_each_half(a, *w.own, gathered_at(0, w), w, [&](int i, const box &half, known_test k) {
            halves[i].set(0, k);
            test_below(half, halves[i], 0, 1, depth, w);
        });
    }
    // Right after the test of a, the box at k in tests and at level below the box taken, whose
    // outcome and what it found w holds: tests a's halves, and theirs, into tests, down to depth.
    void test_below(const box &a, known_tests &tests, int k, int level, int depth, workspace &w) {
        const int lower = 2 * k + 1;
        const known_test own = tests.at(k);
        if (level >= depth || !own.known() || own.degree() != 0 ||
            !(w.gathered_all || w.recalled)) {
            return;
        }
        test_each_half(a, *w.own, gathered_at(level, w), w,
                       [&](int j, const box &half, known_test q) {
                           tests.set(lower + j, q);
                           test_below(half, tests, lower + j, level + 1, depth, w);
                       });
    }

    // What the test just made gathered, kept for the tests of its box's halves at level below the
    // box taken; null when its outcome came from the store: they can then only be found there.
    static const std::vector<const tree_node *> *gathered_at(int level, workspace &w) {
        if (w.recalled)
            return nullptr;
        std::vector<const tree_node *> &from = w.gathered_by_level[level];
        std::swap(w.gathered, from);
        return &from;
    }

    // Tests each half of a, whose node is own and whose test gathered from (null when its outcome
    // was found in the store), wide enough to be tested, and tells then(index, half, outcome) at
    // once, while w holds what that test found.
    template <typename Then>
    void test_each_half(const box &a, const tree_node &own,
                        const std::vector<const tree_node *> *from, workspace &w, Then then) {
        box halves[2];
        bisect(a, halves[0], halves[1]);
        const target_bounds Y(own);
        for (int i = 0; i < 2; ++i) {
            if (width(halves[i]) > epsilon_)
                then(i, halves[i], test_half(halves[i], own, Y, from, w));
        }
    }

    known_test test_half(const box &half, const tree_node &parent, const target_bounds &parent_Y,
                         const std::vector<const tree_node *> *from, workspace &w) {
        try {
            fp_fault_scope scope;
            const int degree = half_count(tree_, w, half, parent, parent_Y, from, recall());
            if (degree != unknown_degree) {
                const known_test k(degree, rigorous_ ? 0 : raised_fp_faults());
                if (!w.recalled && k.known())
                    recall().keep(k, w);
                return k;
            }
        } catch (...) {
            // Tested again when it is taken, where what went wrong is told.
        }
        return {};
    }

    outcome_recall recall() { return {outcomes_, rigorous_}; }

    // Once the tree's budget is spent, the nodes it keeps are those the first tests made, and
    // every later test makes its own deep nodes again and drops them. Dropping the tree instead
    // lets it keep what the tests now under way share: the levels of the boxes being tested. The
    // tree is a cache of values that depend on the region alone, so the tests give the same bits.
    // Runs with no test reading the tree (see tree_gate), so the store of outcomes may grow then.
    void renew_tree() {
        tree_.drop_nodes();
        const std::size_t pairs = tree_pairs(waiting_seen_.load(std::memory_order_relaxed) *
                                             paving_run::waiting_box_bytes);
        std::size_t found = 0;
        for (const std::unique_ptr<workspace> &w : workspaces_)
            found += std::exchange(w->found, 0);
        // Growing moves what the store holds: only to twice its size or more. The pages of the
        // pairs past their new budget go back to the system before the store maps its new slots,
        // which would otherwise be the run's peak of memory at a coarse width.
        const std::size_t part = outcome_part(pairs * kept_pair_bytes);
        const bool grows = found >= found_to_grow && part >= 2 * outcomes_.bytes();
        pairs_.reset(store_budget(pairs, grows ? outcomes_.grown_bytes(part) : outcomes_.bytes()));
        if (grows)
            outcomes_.grow(part);
        for (const std::unique_ptr<workspace> &w : workspaces_)
            w->claim.drop();
    }

    // The pairs the tree may keep, with the store of outcomes: as many bytes as the work list,
    // which the run needs in any case, and at least tree_floor_bytes (or a quarter of the most it
    // may keep, if less), within the memory budget's part.
    std::size_t tree_pairs(std::size_t list_bytes) const {
        const std::size_t floor = std::min(tree_floor_bytes / kept_pair_bytes, most_pairs_ / 4);
        return std::min(std::max(list_bytes / kept_pair_bytes, floor), most_pairs_);
    }

    // The store of pairs' budget, of the tree's pairs: those a store of outcomes of outcome_bytes
    // leaves.
    std::size_t store_budget(std::size_t pairs, std::size_t outcome_bytes) const {
        const std::size_t outcome_pairs = outcome_bytes / kept_pair_bytes;
        return pairs - std::min(outcome_pairs, outcome_part(pairs));
    }
};

} // namespace

void pave_fast(const run_inputs &run) { fast_engine(run).run(); }

} // namespace vantrelo
