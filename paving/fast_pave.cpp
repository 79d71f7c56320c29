#include "paving/image_tree.h"
#include "paving/paving_run.h"
#include "paving/preimage.h"
#include "paving/preimage_proof.h"
#include "paving/region_clusters.h"

#include "interval/fp_fault.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

namespace vantrelo {

namespace {

// What half_count gives where a test from the gathered regions is not sure to be the test's.
constexpr int unknown_degree = INT_MIN;

// How far ahead of the drawing the tests may run, in tests: one slow test at the head (a large box
// whose image has preimages all over the domain) must not leave the helpers without work.
constexpr std::size_t lookahead = 4096;
// How far ahead of the drawing boxes may be taken from the list: boxes too small to test take no
// slot, and where they abound the tests among them would be too few to keep the helpers busy.
constexpr std::size_t max_pending = 16 * lookahead;
// Boxes a thread takes to test at once. Neighbours in the list are neighbours in the domain and
// read the same nodes of the tree: kept on one core, those nodes stay in its cache.
constexpr std::size_t chunk = 256;
// The drawing thread takes fewer: it must be back soon to show the helpers more boxes.
constexpr std::size_t drawing_chunk = 16;

// The least the tree may keep, in bytes, when the memory budget allows it: with fewer nodes the
// tests would make again, after each renewal, the levels they all share. A coarse paving's
// process takes 6 to 7 MB in all with the reference engine: more would double that.
constexpr std::size_t tree_floor_bytes = std::size_t{4} << 20;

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

// What one thread tests with: its pairs of the tree, its scratch space and the lists of its tests,
// kept from one test to the next. No thread_local storage: see table_evaluator.
struct alignas(64) workspace {
    workspace(std::size_t pairs, const compiled_table &table) : store(pairs), formulas(table) {}

    pair_store store;
    spill_pairs spill;
    table_evaluator formulas;
    std::vector<const tree_node *> waiting;
    // The regions the last test gathered, in order, whether it gathered them all, and its box's
    // node: what the tests of the box's halves start from.
    std::vector<const tree_node *> gathered;
    bool gathered_all = false;
    const tree_node *own = nullptr;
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
                const node_pair &halves = tree.children(*n, w.store, w.spill, w.formulas);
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
int tree_count(const image_tree &tree, workspace &w, const box &a) {
    w.spill.clear();
    w.gathered_all = false;
    w.own = tree.find(a, w.store, w.spill, w.formulas);
    // Finding the node may raise faults of nodes that the test itself would not read.
    const fp_fault_scope forget;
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
// above them raised nothing. unknown_degree where that is not sure. Sets w.own to the half's
// node.
int half_count(const image_tree &tree, workspace &w, const box &half, const tree_node &parent,
               const target_bounds &parent_Y, const std::vector<const tree_node *> &from) {
    w.gathered_all = false;
    w.own = tree.half_of(parent, half, w.store, w.spill, w.formulas);
    if (w.own == nullptr)
        return unknown_degree;
    const tree_node *own = w.own;
    const fp_fault_scope forget;
    const box Y = own->image();
    const double eps = own->width;
    raise_fp_faults(own->faults);
    if (preimage_proof::outside_domain_of_f(Y, w.formulas))
        return outside_domain;
    const target_bounds target(Y);
    if (!(eps <= parent.width) || !within(target, parent_Y) || !nested_where_met(from, target)) {
        return unknown_degree;
    }
    w.waiting.assign(from.rbegin(), from.rend());
    return count_from_waiting(tree, w, Y, target, eps);
}

enum test_state : int { waiting = 0, claimed = 1, tested = 2 };

// A moment's wait in a spin loop, without giving up the core.
inline void pause() { __builtin_ia32_pause(); }

// One box of the work list and the outcome of its preimage test, on cache lines of its own: the
// drawing thread fills one slot while a helper tests the next.
struct alignas(64) box_test {
    box a;
    int degree = 0;
    int faults = 0;
    // The tests of a's halves and of the boxes below them, made at once where a has degree 0.
    std::array<known_tests, 2> halves{};
    std::exception_ptr error;
    std::atomic<int> state{waiting};
};

// A box taken from the work list, waiting to be settled: a box too small to test, or both such
// halves of one (the paving's last level holds most of its boxes), one tested with its parent, or
// the number of its test in the window.
struct pending_box {
    static constexpr std::size_t untested = static_cast<std::size_t>(-1);
    static constexpr std::size_t tested_before = untested - 1;
    static constexpr std::size_t both_halves_untested = untested - 2;
    stored_box a;
    std::size_t ticket = untested;

    std::size_t boxes() const { return ticket == both_halves_untested ? 2 : 1; }
};

// Who reads the tree, and its renewal. A test reads the tree between enter() and leave(); once a
// renewal is asked, no test enters, and the last one to leave renews the tree. Every operation is
// sequentially consistent: a test that enters either counts as a reader when the renewing thread
// looks, or sees the renewal asked and reads nothing.
class tree_gate {
  public:
    void ask_renewal() {
        int expected = open;
        state_.compare_exchange_strong(expected, asked);
    }

    // False while a renewal is asked or under way: the caller reads nothing of the tree then, and
    // may have renewed it itself.
    template <typename Renew> bool enter(Renew renew) {
        readers_.fetch_add(1);
        if (state_.load() == open)
            return true;
        leave(renew);
        return false;
    }

    // A reader between two tests lets an asked renewal through rather than keep the others waiting
    // until its whole claim is tested: it leaves, renewing the tree itself if it is the last, and
    // enters again once the tree is open.
    template <typename Renew> void let_renewal_through(Renew renew) {
        if (state_.load(std::memory_order_relaxed) == open)
            return;
        leave(renew);
        while (!enter(renew))
            pause();
    }

    // A reader that entered before the renewal was asked may still be reading when the one that
    // takes it up looks: the renewal is left to it, as it leaves.
    template <typename Renew> void leave(Renew renew) {
        if (readers_.fetch_sub(1) != 1)
            return;
        int expected = asked;
        if (!state_.compare_exchange_strong(expected, renewing))
            return;
        if (readers_.load() != 0) {
            state_.store(asked);
            return;
        }
        renew();
        state_.store(open);
    }

  private:
    enum : int { open, asked, renewing };
    alignas(64) std::atomic<unsigned> readers_{0};
    std::atomic<int> state_{open};
};

// The work list's front, tested ahead of the drawing by every thread, the drawing one included,
// and settled strictly in list order: the drawing, the bisections and any fault come out exactly
// as one box at a time would have them. Only the drawing thread touches the work list and the
// pending boxes; the window of tests holds the boxes that need one, so that a helper never reads
// a slot it has not claimed, and a claimed slot is reused only once it is tested and settled.
class fast_engine {
  public:
    explicit fast_engine(const run_inputs &inputs)
        : rigorous_(inputs.formulas.rounding == rounding_mode::rigorous),
          epsilon_(inputs.options.epsilon),
          table_(inputs.formulas.table(), inputs.formulas.rounding),
          tree_(inputs.domain, table_evaluator(table_)),
          run_(inputs, paving_run::small_halves::as_one),
          slots_(std::make_unique<box_test[]>(lookahead)), threads_(threads_of(inputs.options)),
          most_pairs_(tree_budget(inputs.options) / kept_pair_bytes) {
        for (unsigned i = 0; i < threads_; ++i)
            workspaces_.push_back(std::make_unique<workspace>(store_budget(0), table_));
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
        while (true) {
            refill();
            if (pending_.empty() || run_.stop_requested())
                break;
            settle(pending_.front());
            pending_boxes_ -= pending_.front().boxes();
            pending_.pop_front();
        }
        run_.finish();
    }

  private:
    // Outward rounding defines every result: no test ends the run on a fault.
    const bool rigorous_;
    // Boxes no wider are drawn undecided without a test.
    const double epsilon_;
    compiled_table table_;
    image_tree tree_;
    // One per thread, the drawing thread's first.
    std::vector<std::unique_ptr<workspace>> workspaces_;
    paving_run run_;
    std::unique_ptr<box_test[]> slots_;
    // The drawing thread's own: the boxes taken from the list in order, the next test to settle
    // and one past the last test put in the window.
    std::deque<pending_box> pending_;
    std::size_t pending_boxes_ = 0; // the boxes pending_ holds
    std::size_t head_ = 0;
    std::size_t filled_ = 0;
    alignas(64) std::atomic<std::size_t> tail_{0};  // one past the last box shown to the helpers
    alignas(64) std::atomic<std::size_t> claim_{0}; // next test that no thread has taken
    std::atomic<unsigned> sleepers_{0};             // helpers asleep, waiting for work
    const unsigned threads_;
    const std::size_t most_pairs_; // the tree's part of the memory budget, in pairs
    // The bytes of the work list as the drawing thread last saw them, for the tree's next budget.
    std::atomic<std::size_t> list_bytes_{0};
    tree_gate gate_;
    std::atomic<bool> closing_{false};
    std::mutex sleep_mutex_;
    std::condition_variable wake_;
    std::vector<std::thread> helpers_;

    box_test &slot(std::size_t i) { return slots_[i % lookahead]; }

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
                helpers_.emplace_back([this, i] { help(*workspaces_[i]); });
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

    void signal() {
        std::lock_guard lock(sleep_mutex_);
        wake_.notify_all();
    }

    void close() {
        closing_.store(true);
        signal();
        for (std::thread &t : helpers_)
            t.join();
    }

    // Moves boxes from the list into the window, and shows them to the helpers a chunk at a time,
    // or at once when the helpers have run out: each showing costs them a cache miss.
    void refill() {
        while (filled_ - head_ < lookahead && pending_.size() < max_pending && run_.waiting() > 0) {
            const stored_box taken = run_.take_stored();
            if (taken.holds_both_halves()) {
                pending_.push_back({taken, pending_box::both_halves_untested});
                pending_boxes_ += 2;
                continue;
            }
            ++pending_boxes_;
            // Only boxes wide enough to test are tested ahead: a known outcome says the box is
            // not small, without unpacking it.
            if (taken.test().known()) {
                pending_.push_back({taken, pending_box::tested_before});
                continue;
            }
            box a = taken.unpacked();
            if (run_.is_small(a)) {
                pending_.push_back({taken, pending_box::untested});
                continue;
            }
            box_test &t = slot(filled_);
            t.a = a;
            t.degree = 0;
            t.faults = 0;
            t.halves = {};
            t.error = nullptr;
            t.state.store(waiting, std::memory_order_relaxed);
            pending_.push_back({stored_box(), filled_++});
        }
        list_bytes_.store(run_.waiting() * paving_run::waiting_box_bytes,
                          std::memory_order_relaxed);
        const std::size_t shown = tail_.load(std::memory_order_relaxed);
        if (filled_ == shown) {
            return;
        }
        if (filled_ - shown < chunk && claim_.load(std::memory_order_relaxed) < shown) {
            return;
        }
        // Sequentially consistent with a helper going to sleep: either it sees the new tail or
        // this sees it asleep.
        tail_.store(filled_);
        if (sleepers_.load() > 0) {
            signal();
        }
    }

    // Takes the next untested boxes, up to count of them, if any are shown and the tree is not
    // being renewed.
    bool claim_next(std::size_t count, workspace &w) {
        std::size_t i = claim_.load(std::memory_order_relaxed);
        std::size_t shown = tail_.load(std::memory_order_acquire);
        const auto renew = [this] { renew_tree(); };
        if (i >= shown || !gate_.enter(renew))
            return false;
        bool claimed = false;
        while (i < shown && !claimed) {
            const std::size_t end = std::min(i + count, shown);
            claimed = claim_.compare_exchange_weak(i, end, std::memory_order_acq_rel);
            if (claimed) {
                for (; i < end; ++i) {
                    gate_.let_renewal_through(renew);
                    test(slot(i), w);
                }
            } else {
                shown = tail_.load(std::memory_order_acquire);
            }
        }
        gate_.leave(renew);
        return claimed;
    }

    // A helper without work looks again a few times before it sleeps: new boxes come with every
    // settled test, and waking a sleeper costs a system call.
    void help(workspace &w) {
        int idle = 0;
        while (!closing_.load()) {
            if (claim_next(chunk, w)) {
                idle = 0;
            } else if (++idle < 4096) {
                pause();
            } else {
                std::unique_lock lock(sleep_mutex_);
                sleepers_.fetch_add(1);
                wake_.wait(lock,
                           [this] { return closing_.load() || claim_.load() < tail_.load(); });
                sleepers_.fetch_sub(1);
                idle = 0;
            }
        }
    }

    void test(box_test &t, workspace &w) {
        t.state.store(claimed, std::memory_order_relaxed);
        try {
            fp_fault_scope scope;
            t.degree = tree_count(tree_, w, t.a);
            t.faults = rigorous_ ? 0 : raised_fp_faults();
        } catch (...) {
            t.error = std::current_exception();
        }
        if (t.degree == 0 && t.faults == 0 && !t.error && w.gathered_all && w.own != nullptr)
            test_halves(t, w);
        if (w.store.nearly_full())
            gate_.ask_renewal();
        t.state.store(tested, std::memory_order_release);
    }

    // The halves of a box of degree 0 are tested at once, while the regions its test gathered are
    // at hand and in this core's cache, and so are the halves of those of degree 0, as deep as
    // known_tests goes; their outcomes wait with them in the work list. A box whose test fails or
    // cannot start from those regions is tested when it is taken.
    //
    // The deepest levels of a paving hold most of its tests, and a test from the root costs more
    // the deeper its box: the levels tested ahead end where the paving's tests end, which puts the
    // tests from the root every known_tests::levels + 1 levels counting up from the last.
    void test_halves(box_test &t, workspace &w) {
        const int below = tested_levels_below(t.a, epsilon_);
        const int depth = below <= known_tests::levels ? below : below % (known_tests::levels + 1);
        if (depth == 0)
            return;
        std::vector<const tree_node *> &from = w.gathered_by_level[0];
        std::swap(w.gathered, from);
        test_each_half(t.a, *w.own, from, w, [&](int i, const box &half, known_test k) {
            t.halves[i].set(0, k);
            test_below(half, t.halves[i], 0, 1, depth, w);
        });
    }

    // Right after the test of a, the box at k in tests and at level below the box taken, whose
    // outcome and what it found w holds: tests a's halves, and theirs, into tests, down to depth.
    void test_below(const box &a, known_tests &tests, int k, int level, int depth, workspace &w) {
        const int lower = 2 * k + 1;
        const known_test own = tests.at(k);
        if (level >= depth || !own.known() || own.degree() != 0 || !w.gathered_all)
            return;
        std::vector<const tree_node *> &from = w.gathered_by_level[level];
        std::swap(w.gathered, from);
        test_each_half(a, *w.own, from, w, [&](int j, const box &half, known_test q) {
            tests.set(lower + j, q);
            test_below(half, tests, lower + j, level + 1, depth, w);
        });
    }

    // Tests each half of a, whose node is own and whose test gathered from, wide enough to be
    // tested, and tells then(index, half, outcome) at once, while w holds what that test found.
    template <typename Then>
    void test_each_half(const box &a, const tree_node &own,
                        const std::vector<const tree_node *> &from, workspace &w, Then then) {
        box halves[2];
        bisect(a, halves[0], halves[1]);
        const target_bounds Y(own);
        for (int i = 0; i < 2; ++i) {
            if (width(halves[i]) > epsilon_)
                then(i, halves[i], test_half(halves[i], own, Y, from, w));
        }
    }

    known_test test_half(const box &half, const tree_node &parent, const target_bounds &parent_Y,
                         const std::vector<const tree_node *> &from, workspace &w) {
        try {
            fp_fault_scope scope;
            const int degree = half_count(tree_, w, half, parent, parent_Y, from);
            if (degree != unknown_degree)
                return known_test(degree, rigorous_ ? 0 : raised_fp_faults());
        } catch (...) {
            // Tested again when it is taken, where what went wrong is told.
        }
        return {};
    }

    // Once the tree's budget is spent, the nodes it keeps are those the first tests made, and
    // every later test makes its own deep nodes again and drops them. Dropping the tree instead
    // lets it keep what the tests now under way share: the levels of the boxes being tested. The
    // tree is a cache of values that depend on the region alone, so the tests give the same bits.
    // Runs with no test reading the tree (see tree_gate).
    void renew_tree() {
        tree_.drop_nodes();
        const std::size_t pairs = store_budget(list_bytes_.load(std::memory_order_relaxed));
        for (const std::unique_ptr<workspace> &w : workspaces_)
            w->store.reset(pairs);
    }

    // The pairs of each thread's store: the tree may take as many bytes as the work list, which
    // the run needs in any case, and at least tree_floor_bytes (or a quarter of the most it may
    // keep, if less), within the memory budget's part.
    std::size_t store_budget(std::size_t list_bytes) const {
        const std::size_t floor = std::min(tree_floor_bytes / kept_pair_bytes, most_pairs_ / 4);
        const std::size_t pairs = std::max(list_bytes / kept_pair_bytes, floor);
        return std::min(pairs, most_pairs_) / threads_;
    }

    // The boxes taken and not settled, the one being settled aside, count as waiting: as many as
    // one box at a time would leave in the list.
    void settle(const pending_box &p) {
        run_.hold(pending_boxes_ - 1);
        if (p.ticket == pending_box::both_halves_untested) {
            settle_both_halves(p.a);
            return;
        }
        if (p.ticket == pending_box::untested) {
            run_.settle(p.a.unpacked(), paving_run::undecided);
            return;
        }
        if (p.ticket == pending_box::tested_before) {
            // Only the halves of a box of degree 0 are queued, with what is known of them.
            const int degree = p.a.test().degree();
            run_.settle(p.a.unpacked(), degree,
                        degree == 0 ? p.a.halves() : std::array<known_tests, 2>{});
            return;
        }
        // Tests this box and the next ones while a helper may hold it.
        box_test &t = slot(p.ticket);
        while (t.state.load(std::memory_order_acquire) != tested) {
            if (!claim_next(drawing_chunk, *workspaces_.front())) {
                pause();
            }
        }
        ++head_;
        if (t.error)
            std::rethrow_exception(t.error);
        throw_fp_faults(t.faults);
        run_.settle(t.a, t.degree, t.halves);
    }

    // Cut again, the box gives the same halves; a stop asked after the lower is drawn leaves the
    // upper, as it would leave the next box.
    void settle_both_halves(const stored_box &a) {
        box lower_half, upper_half;
        bisect(a.unpacked(), lower_half, upper_half);
        run_.settle(lower_half, paving_run::undecided);
        if (run_.stop_requested())
            return;
        run_.hold(pending_boxes_ - 2);
        run_.settle(upper_half, paving_run::undecided);
    }
};

} // namespace

void pave_fast(const run_inputs &run) { fast_engine(run).run(); }

} // namespace vantrelo
