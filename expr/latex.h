// Stand-alone LaTeX documents that draw a formula's tree (PSTricks' pst-tree) and list its nodes.
#pragma once

#include "expression.h"

// Writes e to file_name, replacing its content. A file that cannot be opened is skipped silently.
// LaTeX's special characters in the text and in variable names are written as text-mode escapes.
void write_latex(const expression &e, const char *file_name);

// Writes the subtree at position as nested \pstree; position -1 writes nothing.
void write_pstree_node(const node_sequence &nodes, int position);
