// A compact text for node sequences, so a whole sequence compares in one assertion.
#pragma once

#include "expr/expression.h"

#include <string>

namespace vantrelo {

// "0 V x; 1 r 2; 2 P (0, 1)": position, kind, then the name, the constant or the children.
std::string node_text(const node_sequence &nodes);

} // namespace vantrelo
