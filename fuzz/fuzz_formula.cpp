// One formula text through everything the expression language does with it: the parse, both
// derivatives, three simplification passes of each, the infix text and the LaTeX documents.
#include "fuzz_support.h"

#include "expr/expression.h"
#include "expr/latex.h"
#include "expr/tree_depth.h"

#include <algorithm>

using namespace vantrelo;

namespace {

void make_document(const expression &e) {
    if (latex_document(e).empty())
        fail("a LaTeX document came out empty");
}

void differentiate(const expression &f, char var) {
    expression d = f.derivative(var);
    check_sequence(d.nodes, "derivative");
    // What the depth limits rely on.
    if (tree_depth(d.nodes) >= 3 * std::max(1, tree_depth(f.nodes)))
        fail("a derivative is three times as deep as its formula");
    for (int pass = 0; pass < 3; ++pass) {
        d.simplify();
        check_sequence(d.nodes, "simplified derivative");
    }
    make_document(d);
}

// What a caller refusing the formula shows: a message for each failure and none otherwise, and a
// column within the text or one past its end.
void check_error(const expression &f) {
    const parse_error &error = f.error;
    if (f.outcome == parse_outcome::accepted) {
        if (!error.message.empty() || error.column != 0)
            fail("an accepted parse reports an error");
        return;
    }
    if (error.column < 1 || static_cast<std::size_t>(error.column) > f.text.size() + 1)
        fail("a parse error's column lies outside the text");
    const bool placed = error.message.ends_with(" at column " + std::to_string(error.column));
    if (placed == (f.outcome == parse_outcome::stack_overflow))
        fail("a parse error's message does not name its column, or a stack overflow's does");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const expression f(std::string(reinterpret_cast<const char *>(data), size));
    check_sequence(f.nodes, "parse");
    check_error(f);
    try {
        make_document(f);
        differentiate(f, 'x');
        differentiate(f, 'y');
    } catch (const tree_too_deep &) {
        if (tree_depth(f.nodes) <= max_formula_depth)
            fail("a walk refused a formula that a run accepts");
    }
    return 0;
}
