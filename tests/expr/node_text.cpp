/*
 * Writes a node sequence as one line of text, in storage order, for tests to compare.
 */
#include "node_text.h"

#include <sstream>

namespace vantrelo {

std::string node_text(const node_sequence &nodes) {
    std::ostringstream out;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node &n = nodes[i];
        if (i > 0)
            out << "; ";
        out << i << ' ' << n.kind;
        // Shown only when the stored index differs from the position, so a misnumbered node fails
        // the comparison.
        if (n.index != static_cast<int>(i))
            out << " [index " << n.index << "]";
        if (n.kind == 'V')
            out << ' ' << n.name;
        if (n.kind == 'r')
            out << ' ' << n.value;
        // -1 means no child.
        if (n.right != -1) {
            out << " (" << n.left << ", " << n.right << ")";
        } else if (n.left != -1) {
            out << " (" << n.left << ")";
        }
    }
    return out.str();
}

} // namespace vantrelo
