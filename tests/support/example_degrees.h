// The degrees that the boxes of the three examples are drawn with, at epsilon 0.01 as at 0.001.
#pragma once

#include <vector>

namespace vantrelo {

struct example_degrees {
    const char *name;
    std::vector<int> degrees;
};

inline const example_degrees degrees_of_the_examples[] = {
    {"start", {0, 4}}, {"m", {0, 1}}, {"ribbon", {0, 1, 2}}};

} // namespace vantrelo
