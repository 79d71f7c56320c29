/*
 * Keeps a fixed table of example maps, finds one by its exact name and turns its numbers into the
 * texts of a run.
 */
#include "paving/example_maps.h"

#include <array>

namespace vantrelo {

namespace {

// Static storage: pointers and spans into the table stay valid until the program ends.
constexpr std::array<example_map, 3> examples{{
    {"start", "x^2", "y^2", -1, 1, -0.1, 0.1},
    {"m", "x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", -4, 4, 0, 0.2, ".2"},
    {"ribbon", "(1-y)*Cos(x)+1/2*x", "(1-y)*Sin(x)", -1, 4, 0, 0.1, ".1"},
}};

} // namespace

std::span<const example_map> example_maps() { return examples; }

const example_map *find_example(std::string_view name) {
    for (const example_map &e : examples) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

run_texts example_texts(const example_map &e,
                        const std::function<std::string(double)> &number_text) {
    // For m the last text is .2 as it stands, whatever number_text makes of 0.2; start has no such
    // text, so its 0.1 goes through number_text.
    return {e.f1,
            e.f2,
            number_text(e.x_lower),
            number_text(e.x_upper),
            number_text(e.y_lower),
            e.y_upper_text != nullptr ? e.y_upper_text : number_text(e.y_upper)};
}

} // namespace vantrelo
