// Stand-alone LaTeX documents that draw a formula's tree (PSTricks' pst-tree) and list its nodes.
#pragma once

#include "expr/expression.h"

#include <ostream>
#include <string>

namespace vantrelo {

// The document of e. Throws tree_too_deep for a tree the walk refuses. LaTeX's special characters
// in the text and in variable names are written as text-mode escapes.
std::string latex_document(const expression &e);

// Writes the subtree at position to out as nested \pstree, numbers as out's locale writes them;
// position -1 writes nothing.
void write_pstree_node(std::ostream &out, const node_sequence &nodes, int position);

} // namespace vantrelo
