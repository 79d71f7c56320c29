// Maps, the examples among them, paved headless, with the boxes they draw kept in drawing order.
#pragma once

#include "paving/example_maps.h"
#include "paving/figure.h"
#include "paving/headless_window.h"
#include "paving/number_text.h"
#include "paving/pave.h"
#include "paving/run_driver.h"

#include <string_view>
#include <vector>

namespace vantrelo {

struct example_run {
    run_inputs inputs;
    std::vector<figure_box> boxes;
};

inline example_run pave_texts(const run_texts &texts, double epsilon,
                              rounding_mode rounding = rounding_mode::nearest) {
    headless_window window(texts);
    run_settings settings;
    settings.latex_folder.reset();
    settings.rounding = rounding;
    settings.options.epsilon = epsilon;
    // run must exist before its callback is set, since the lambda below appends to run.boxes by
    // reference.
    example_run run{prepare_run(window, settings).inputs, {}};
    run.inputs.options.on_drawn = [&run](const box &b, int degree) {
        run.boxes.push_back(drawn_box(b, degree));
    };
    pave(run.inputs);
    // The lambda refers to the local run. Cleared, it cannot be called through the returned inputs
    // after this function has ended.
    run.inputs.options.on_drawn = nullptr;
    return run;
}

// The result of find_example is dereferenced directly, so name must be that of an example. Its
// numbers are turned into texts first, so that it takes the same path as pave_texts.
inline example_run pave_example(std::string_view name, double epsilon,
                                rounding_mode rounding = rounding_mode::nearest) {
    return pave_texts(
        example_texts(*find_example(name), [](double value) { return float_to_str(value); }),
        epsilon, rounding);
}

} // namespace vantrelo
