// Formulas as deep as a test needs: chains of a left-associative operator, which the parser's
// fixed stack does not limit, since each operator is reduced before the next one is read.
#pragma once

#include <string>

namespace vantrelo {

// depth operands "x" joined by op: "x/x/x" for ("/", 3), a tree of that depth.
inline std::string chain(const std::string &op, int depth) {
    std::string text = "x";
    for (int i = 1; i < depth; ++i)
        text += op + "x";
    return text;
}

} // namespace vantrelo
