// Nodes written by hand, for trees that the parser never builds.
#pragma once

#include "expr/expression.h"

namespace vantrelo {

inline Node hand_node(char kind, int index, int left = -1, int right = -1, double value = 0.0) {
    Node n;
    n.kind = kind;
    n.index = index;
    n.left = left;
    n.right = right;
    n.value = value;
    return n;
}

} // namespace vantrelo
