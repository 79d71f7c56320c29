// The figures of a command line: the boxes a run draws, kept while it runs, and the pictures and
// figure files made of them once it has completed.
#pragma once

#include "cli/options.h"
#include "paving/figure.h"
#include "paving/headless_window.h"
#include "paving/run_inputs.h"
#include "paving/staged_file.h"

#include <memory>
#include <optional>
#include <vector>

namespace vantrelo {

// The figure files asked for, reserved before the run starts.
struct figure_files {
    std::unique_ptr<staged_file> svg, pdf, image_svg, image_pdf;

    explicit figure_files(const cli_options &options);
    // Appends those asked for, to be committed with the other outputs.
    void add_to(std::vector<staged_file *> &files) const;
};

// Where the PNG pictures go; null for those not asked for.
struct picture_files {
    staged_file *png = nullptr;
    staged_file *image_png = nullptr;
};

class figure_recorder {
  public:
    explicit figure_recorder(const cli_options &options) : options_(options) {}

    // Each drawn box, in drawing order; kept only when a picture, a figure or --explain needs it.
    void add(const box &b, int degree);
    // The boxes kept so far, until write() hands them over.
    const std::vector<figure_box> &boxes() const { return boxes_; }
    // The run's formulas and domain, once the run has read them.
    void bind(const run_inputs &inputs);
    // Writes the pictures and figures to their temporary names, handing the kept boxes over to
    // them. Throws std::runtime_error.
    void write(headless_window &window, const picture_files &pictures, const figure_files &files);

  private:
    const cli_options &options_;
    std::vector<figure_box> boxes_;
    std::optional<map_formulas> formulas_;
    figure_setup setup_;

    bool keeps_boxes() const;
    bool needs_image() const;
    bool needs_domain_figure(const picture_files &pictures) const;
};

} // namespace vantrelo
