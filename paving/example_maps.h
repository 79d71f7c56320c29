// The maps that the window offers at start-up and in its Examples menu, and the command line by
// name.
#pragma once

#include "paving/run_window.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vantrelo {

struct example_map {
    std::string_view name;
    const char *f1;
    const char *f2;
    // [x] and [y], lower bound first, shown as the window shows numbers...
    double x_lower, x_upper, y_lower, y_upper;
    // ...except the upper bound of [y] of the menu's examples, typed into the field as it stands.
    const char *y_upper_text = nullptr;
};

// "start" (the window's start-up values), "m" and "ribbon" (the Examples menu).
std::span<const example_map> example_maps();
// The example of that name, or null.
const example_map *find_example(std::string_view name);
// The six texts of an example, its numbers written by number_text.
run_texts example_texts(const example_map &e,
                        const std::function<std::string(double)> &number_text);

} // namespace vantrelo
