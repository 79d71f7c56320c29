/*
 * Turns a formula's text into nodes through this thread's parse_nodes, and nodes back into text.
 */
#include "expr/expression.h"

#include "expr/scanner.h"

namespace vantrelo {

thread_local node_sequence parse_nodes;
thread_local node_sequence derivative_nodes;

expression::expression(const std::string &formula_text) : text(formula_text) { parse_text(); }

expression::expression(const std::string &formula_text, const message_sink &messages)
    : text(formula_text) {
    parse_text(messages);
}

void expression::parse_text(const message_sink &messages) {
    parse_nodes.clear();
    // The scanner gets its own copy with the ";" added; text stays as given.
    scan_text(text + ";");
    error = {};
    outcome = parse(error, messages);
    nodes = parse_nodes;
}

void expression::refresh_text() { text = infix_text(nodes, static_cast<int>(nodes.size()) - 1); }

} // namespace vantrelo
