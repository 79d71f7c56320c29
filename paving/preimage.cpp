#include "paving/preimage.h"
#include "paving/preimage_proof.h"

#include "interval/eval.h"
#include "interval/interval_rules.h"

#include <stack>

namespace vantrelo {

namespace {

// The six formulas, walked recursively at every call.
struct walked_formulas {
    const map_formulas &f;
    box image(const box &b) const { return image_box(f, b); }
    box jacobian(const box &b) const { return jacobian_box(f, b); }
};

} // namespace

box image_box(const map_formulas &f, const box &b) {
    box image(2, true);
    image[1] = eval_interval(f.f1, b[1], b[2]);
    image[2] = eval_interval(f.f2, b[1], b[2]);
    return image;
}

box jacobian_box(const map_formulas &f, const box &b) {
    box jac(4, true);
    jac[1] = eval_interval(f.df1_dx, b[1], b[2]);
    jac[2] = eval_interval(f.df1_dy, b[1], b[2]);
    jac[3] = eval_interval(f.df2_dx, b[1], b[2]);
    jac[4] = eval_interval(f.df2_dy, b[1], b[2]);
    return jac;
}

bool is_regular(const box &jac) { return !contains(preimage_proof::determinant(jac), 0.0); }

box cramer_solve(const box &jac, const box &r) { return preimage_proof::cramer_solve(jac, r); }

namespace {

// What an enclosure over a box says of the enclosures over the boxes inside it.
enum class growth {
    fixed,   // the same value over every box: the formula reads neither x nor y
    isotone, // it holds them
    unknown,
};

growth growth_of(const expression &e) {
    // Children lie below their parents in the sequence.
    std::vector<growth> of(e.nodes.size(), growth::unknown);
    const auto child = [&](std::size_t parent, int position) {
        return position >= 0 && static_cast<std::size_t>(position) < parent ? of[position]
                                                                            : growth::unknown;
    };
    for (std::size_t i = 0; i < e.nodes.size(); ++i) {
        const Node &n = e.nodes[i];
        const node_op op = op_of(n.kind);
        if (op == node_op::constant || op == node_op::unknown) {
            of[i] = growth::fixed;
            continue;
        }
        if (op == node_op::variable) {
            of[i] = growth::isotone;
            continue;
        }
        const growth l = child(i, n.left);
        const growth r = kind_row(op).children == 2 ? child(i, n.right) : growth::fixed;
        if (l == growth::fixed && r == growth::fixed) {
            of[i] = growth::fixed;
            continue;
        }
        const bool operands_known = l != growth::unknown && r != growth::unknown;
        switch (op) {
        case node_op::add:
        case node_op::subtract:
        case node_op::multiply:
        case node_op::negate:
        case node_op::square:
            of[i] = operands_known ? growth::isotone : growth::unknown;
            break;
        case node_op::divide:
            of[i] = operands_known && r == growth::fixed ? growth::isotone : growth::unknown;
            break;
        case node_op::power: {
            // A negative exponent divides by a power that may hold 0.
            if (!operands_known || r != growth::fixed)
                break;
            const std::optional<int> k = interval_eval::truncated_int(
                eval_interval_node(e.nodes, n.right, interval(), interval()).lower());
            of[i] = !k || *k >= 0 ? growth::isotone : growth::unknown;
            break;
        }
        default:
            break;
        }
    }
    return e.nodes.empty() ? growth::fixed : of.back();
}

// Depth first, upper half first; stops with none at the first gathered box past
// regions_before_looking that dooms its cluster, when look is set.
std::optional<tab_disjoint> gather(const map_formulas &f, const box &X, const box &Y, double eps,
                                   bool look) {
    tab_disjoint clusters;
    std::stack<box, std::deque<box>> work;
    work.push(X);
    box lower_half, upper_half;
    std::size_t gathered = 0;
    while (!work.empty()) {
        const box b = std::move(work.top());
        work.pop();
        if (intersect(image_box(f, b), Y).empty)
            continue;
        if (width(b) > eps) {
            bisect(b, lower_half, upper_half);
            work.push(lower_half);
            work.push(upper_half);
            continue;
        }
        if (look && ++gathered > preimage_proof::regions_before_looking &&
            preimage_proof::dooms_its_cluster(b, walked_formulas{f})) {
            return std::nullopt;
        }
        clusters.add_box(b);
    }
    clusters.merge_clusters();
    return clusters;
}

} // namespace

bool jacobian_is_isotone(const map_formulas &f) {
    for (const expression *e : {&f.df1_dx, &f.df1_dy, &f.df2_dx, &f.df2_dy}) {
        if (growth_of(*e) == growth::unknown)
            return false;
    }
    return true;
}

tab_disjoint candidate_clusters(const map_formulas &f, const box &X, const box &Y, double eps) {
    return *gather(f, X, Y, eps, false);
}

std::optional<tab_disjoint> promising_clusters(const map_formulas &f, const box &X, const box &Y,
                                               double eps) {
    return gather(f, X, Y, eps, jacobian_is_isotone(f));
}

int proven_count(const map_formulas &f, const tab_disjoint &clusters, const box &Y) {
    return preimage_proof::proven_count(clusters, Y, walked_formulas{f});
}

int count_preimages(const map_formulas &f, const box &X, const box &Y, double eps) {
    const std::optional<tab_disjoint> clusters = promising_clusters(f, X, Y, eps);
    return clusters ? proven_count(f, *clusters, Y) : 0;
}

int preimage_degree(const map_formulas &f, const box &X, const box &a) {
    const double eps = width(a);
    const box Y = image_box(f, a);
    return count_preimages(f, X, Y, eps);
}

} // namespace vantrelo
