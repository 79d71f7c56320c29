// Stand-alone LaTeX documents that draw a formula's tree (PSTricks' pst-tree) and list its nodes.
#pragma once

#include "expr/expression.h"

#include <ostream>

namespace vantrelo {

// Writes e to file_name, replacing its content; true when the file was opened, written and closed
// without a fault. Throws tree_too_deep, before touching the file, for a tree the walk refuses.
// LaTeX's special characters in the text and in variable names are written as text-mode escapes.
bool write_latex(const expression &e, const char *file_name);

// Writes the subtree at position to out as nested \pstree, numbers as out's locale writes them;
// position -1 writes nothing.
void write_pstree_node(std::ostream &out, const node_sequence &nodes, int position);

} // namespace vantrelo
