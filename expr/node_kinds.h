// The kinds of formula tree nodes: one row each, read by the scanner, the printers, the walks and
// the evaluators, so that a kind is described in this one place.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vantrelo {

// One enumerator per row of node_kinds, in the same order, for switches that the compiler checks
// for a missing kind; unknown stands for every character that names no kind.
enum class node_op : unsigned char {
    constant,
    variable,
    add,
    subtract,
    multiply,
    divide,
    power,
    negate,
    sin,
    cos,
    sinh,
    cosh,
    tan,
    atan,
    exp,
    ln,
    sqrt,
    square,
    unknown,
};

inline constexpr std::size_t node_op_count = static_cast<std::size_t>(node_op::unknown);

struct node_kind {
    char kind;    // Node::kind
    node_op op;   // the row's own enumerator
    int children; // 0, 1 or 2
    // The scanner's word for a function, in lower case; it also reads it Capitalised and in UPPER
    // case. Empty for the kinds that are not typed as a function call.
    std::string_view word;
    // The infix printer writes before, the first child, between and the second child (for two
    // children), then after. Leaves print their name or value instead.
    std::string_view before;
    std::string_view between;
    std::string_view after;
    // The label of the node's \Tr in the LaTeX drawing; leaves draw their name or value instead.
    std::string_view latex;
};

inline constexpr std::array<node_kind, node_op_count> node_kinds = {{
    {'r', node_op::constant, 0, "", "", "", "", ""},
    {'V', node_op::variable, 0, "", "", "", "", ""},
    {'+', node_op::add, 2, "", "(", ")+(", ")", " + "},
    {'-', node_op::subtract, 2, "", "(", ")-(", ")", " - "},
    {'*', node_op::multiply, 2, "", "(", ")*(", ")", " * "},
    {'/', node_op::divide, 2, "", "(", ")/(", ")", " / "},
    {'P', node_op::power, 2, "", "(", ")^(", ")", " $(.)^{(.)}$ "},
    {'N', node_op::negate, 1, "", "(-(", "", "))", " $(-)$   "},
    {'S', node_op::sin, 1, "sin", "sin(", "", ")", " $\\sin$ "},
    // The blank after "cos(" too is in every text the printer has written.
    {'C', node_op::cos, 1, "cos", "cos( ", "", ")", " $\\cos$ "},
    {'i', node_op::sinh, 1, "sinh", "sinh(", "", ")", " $\\sinh$ "},
    {'h', node_op::cosh, 1, "cosh", "cosh(", "", ")", " $\\cosh$ "},
    {'T', node_op::tan, 1, "tan", "tan(", "", ")", " $\\tan$ "},
    {'A', node_op::atan, 1, "atan", "atan(", "", ")", " $\\arctan$ "},
    {'E', node_op::exp, 1, "exp", "exp(", "", ")", " $\\exp$ "},
    // The printer has always written the natural logarithm as "log".
    {'L', node_op::ln, 1, "ln", "log(", "", ")", " $\\ln$  "},
    {'R', node_op::sqrt, 1, "sqrt", "sqrt(", "", ")", " $\\sqrt{(.})$ "},
    {'2', node_op::square, 1, "sqr", "sqr(", "", ")", " $(.)^2$   "},
}};

// The row of a kind; op must not be node_op::unknown.
constexpr const node_kind &kind_row(node_op op) { return node_kinds[static_cast<std::size_t>(op)]; }

constexpr char kind_of(node_op op) { return kind_row(op).kind; }

namespace node_kinds_detail {

constexpr std::array<node_op, 256> ops_by_character() {
    std::array<node_op, 256> ops{};
    ops.fill(node_op::unknown);
    for (const node_kind &row : node_kinds)
        ops[static_cast<unsigned char>(row.kind)] = row.op;
    return ops;
}

inline constexpr std::array<node_op, 256> ops_by_character_table = ops_by_character();

// What the scanner reads as one word: a lower-case letter, then lower-case letters and digits.
constexpr bool is_identifier(std::string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (!((c >= 'a' && c <= 'z') || (i > 0 && c >= '0' && c <= '9')))
            return false;
    }
    return !word.empty();
}

constexpr bool rows_are_consistent() {
    for (std::size_t i = 0; i < node_kinds.size(); ++i) {
        const node_kind &row = node_kinds[i];
        if (static_cast<std::size_t>(row.op) != i || row.kind == 0)
            return false;
        if (ops_by_character_table[static_cast<unsigned char>(row.kind)] != row.op)
            return false; // two rows share a character
        if (row.children < 0 || row.children > 2 || (row.children == 0) != row.latex.empty())
            return false;
        if (!row.word.empty() && (row.children != 1 || !is_identifier(row.word)))
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (!row.word.empty() && node_kinds[j].word == row.word)
                return false;
        }
    }
    return true;
}

static_assert(rows_are_consistent(), "node_kinds: rows out of order, a kind or a word used twice, "
                                     "or a row whose arity does not fit its texts");

constexpr char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// text is word in lower case, Capitalised or in UPPER case.
constexpr bool spells(std::string_view text, std::string_view word) {
    if (text.size() != word.size() || word.empty())
        return false;
    bool lower = true;
    bool capitalised = upper_case(word[0]) == text[0];
    bool upper = true;
    for (std::size_t i = 0; i < word.size(); ++i) {
        lower = lower && text[i] == word[i];
        if (i > 0)
            capitalised = capitalised && text[i] == word[i];
        upper = upper && text[i] == upper_case(word[i]);
    }
    return lower || capitalised || upper;
}

} // namespace node_kinds_detail

// node_op::unknown for a character that names no kind.
constexpr node_op op_of(char kind) {
    return node_kinds_detail::ops_by_character_table[static_cast<unsigned char>(kind)];
}

// The function whose word text spells; node_op::unknown for any other text, a variable's name.
constexpr node_op function_named(std::string_view text) {
    for (const node_kind &row : node_kinds) {
        if (node_kinds_detail::spells(text, row.word))
            return row.op;
    }
    return node_op::unknown;
}

// Arity by kind: leaves, the one-child kinds; a character that names no kind is neither.
constexpr bool is_leaf_kind(char kind) {
    const node_op op = op_of(kind);
    return op != node_op::unknown && kind_row(op).children == 0;
}

constexpr bool is_unary_kind(char kind) {
    const node_op op = op_of(kind);
    return op != node_op::unknown && kind_row(op).children == 1;
}

} // namespace vantrelo
