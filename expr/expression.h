// Formula trees: a formula's text plus a flat, post-order node sequence.
#pragma once

#include "expr/node_kinds.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrelo {

// One node of a tree. Children are positions in the same sequence, lower than the node's own.
struct Node {
    char kind = 0;           // one of the characters of node_kinds (node_kinds.h)
    char name[20] = {};      // variable name (kind 'V'), NUL-terminated, at most 19 characters
    std::int32_t index = 0;  // own position in the sequence
    std::int32_t left = -1;  // first or only child, -1 for none
    std::int32_t right = -1; // second child, -1 for none
    double value = 0.0;      // constant of a kind 'r' node
};

using node_sequence = std::vector<Node>;

// Where the parser's messages go, in the order they arise: each character the scanner skips, as
// itself, and each error as one line, "ERREUR: syntax error\n" or "ERREUR: parser stack
// overflow\n". An empty sink drops them.
using message_sink = std::function<void(std::string_view)>;

// How the last parse of an expression's text ended.
enum class parse_outcome { accepted = 0, syntax_error = 1, stack_overflow = 2 };

class expression {
  public:
    std::string text;
    node_sequence nodes;
    // Kept for callers that must refuse a formula the parser rejected; nodes then hold a partial
    // tree.
    parse_outcome outcome = parse_outcome::accepted;

    expression() = default;
    // Parses formula_text, dropping the parser's messages.
    explicit expression(const std::string &formula_text);
    expression(const std::string &formula_text, const message_sink &messages);

    void parse_text(const message_sink &messages = {});
    // derivative(), simplify() and refresh_text() walk the tree recursively: past max_tree_depth
    // levels (tree_depth.h) they throw tree_too_deep.
    expression derivative(char var) const;
    void simplify();
    void refresh_text();
};

// The work areas are the thread's own, as are the scanner, the parser's stacks and the walks'
// levels: parsing and differentiating on several threads at once share nothing.
//
// The parser's work area: cleared at the start of each parse, appended to by the grammar's actions.
extern thread_local node_sequence parse_nodes;
// The differentiation's work area: cleared by derivative(), appended to by the two functions below.
extern thread_local node_sequence derivative_nodes;

// Runs the grammar over this thread's scanner input: 0 accepted, 1 syntax error, 2 stack overflow.
// The skipped characters and the error lines go to messages.
int parse(const message_sink &messages = {});

int derive_node(const node_sequence &nodes, int position, char var);
int copy_subtree(const node_sequence &nodes, int position);

// Fully parenthesised one-line text of the subtree at position; empty for position -1.
std::string infix_text(const node_sequence &nodes, int position);

} // namespace vantrelo
