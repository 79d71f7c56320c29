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
    // Of a constant read from a decimal: -1 when value lies below the decimal, 1 above, 0 when it
    // is the decimal itself.
    signed char rounding = 0;
};

using node_sequence = std::vector<Node>;

// Where the parser's messages go, in the order they arise: each blank the scanner skips, as
// itself, and each error as one line: "ERREUR: syntax error\n", "ERREUR: parser stack
// overflow\n", or "ERREUR: " and the error's message for the other outcomes. An empty sink drops
// them.
using message_sink = std::function<void(std::string_view)>;

// How the last parse of an expression's text ended.
enum class parse_outcome {
    accepted = 0,
    syntax_error = 1,
    stack_overflow = 2,
    // A character other than a blank that no token holds.
    unexpected_character = 3,
    // A constant that no double holds: read, it would be an infinity.
    number_too_large = 4,
};

// Why and where a parse failed; an empty message and column 0 when it was accepted.
struct parse_error {
    // The whole phrase, the position included except for a stack overflow: "syntax error at
    // column 3", "parser stack overflow", "unexpected character \"²\" at column 2", "number
    // \"1e999\" is too large at column 1".
    std::string message;
    // Where the parse stopped, counting the text's characters from 1 (a UTF-8 sequence is one):
    // the token the parser failed at, or one past the last character when it failed at the end.
    int column = 0;
};

class expression {
  public:
    std::string text;
    node_sequence nodes;
    // Kept for callers that must refuse a formula the parser rejected; nodes then hold a partial
    // tree.
    parse_outcome outcome = parse_outcome::accepted;
    parse_error error;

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

// Runs the grammar over this thread's scanner input; a failure is described in error. The
// skipped blanks and the error lines go to messages.
parse_outcome parse(parse_error &error, const message_sink &messages = {});

int derive_node(const node_sequence &nodes, int position, char var);
int copy_subtree(const node_sequence &nodes, int position);

// Fully parenthesised one-line text of the subtree at position; empty for position -1.
std::string infix_text(const node_sequence &nodes, int position);

} // namespace vantrelo
