/*
 * Collects the boxes a run draws and turns them into picture and figure files. figure_files
 * reserves the SVG and PDF outputs up front; figure_recorder takes the formulas and setup through
 * bind and the boxes through add. Its write then makes the domain figure, maps the same boxes to
 * the image plane and makes the second figure. Since write gives the kept boxes away, whatever
 * else reads boxes() must do so before it.
 */
#include "cli/figure_outputs.h"

#include "cli/qt_outputs.h"

namespace vantrelo {

namespace {

std::unique_ptr<staged_file> stage_figure(const std::string &path) {
    return path.empty() ? nullptr : std::make_unique<staged_file>(path);
}

void write_if_asked(const figure &f, figure_format format, staged_file *file) {
    if (file != nullptr)
        file->write(figure_bytes(f, format));
}

void save_png(const raster_canvas &picture, staged_file &file) { file.write(png_bytes(picture)); }

} // namespace

figure_files::figure_files(const cli_options &options)
    : svg(stage_figure(options.svg_file)), pdf(stage_figure(options.pdf_file)),
      image_svg(stage_figure(options.image_svg_file)),
      image_pdf(stage_figure(options.image_pdf_file)) {}

// The pointers stay owned by this object, which must outlive their use in files.
void figure_files::add_to(std::vector<staged_file *> &files) const {
    for (staged_file *file : {svg.get(), pdf.get(), image_svg.get(), image_pdf.get()}) {
        if (file != nullptr)
            files.push_back(file);
    }
}

bool figure_recorder::needs_image() const {
    return !options_.image_png_file.empty() || !options_.image_svg_file.empty() ||
           !options_.image_pdf_file.empty();
}

// The window's domain picture is drawn as the run goes; everything else is made of the boxes.
bool figure_recorder::keeps_boxes() const {
    // --png alone needs no boxes, but with --annotate the PNG becomes a figure, which is made of
    // them.
    return needs_image() || options_.explain_point || !options_.svg_file.empty() ||
           !options_.pdf_file.empty() || (options_.annotate && !options_.png_file.empty());
}

void figure_recorder::add(const box &b, int degree) {
    if (keeps_boxes())
        boxes_.push_back(drawn_box(b, degree));
}

void figure_recorder::bind(const run_inputs &inputs) {
    formulas_ = inputs.formulas;
    setup_ = figure_setup_of(inputs, options_.texts);
    // Size and aspect are set after figure_setup_of, because its result replaces the whole setup.
    setup_.width = options_.figure_width;
    setup_.height = options_.figure_height;
    setup_.equal_aspect = options_.equal_aspect;
}

bool figure_recorder::needs_domain_figure(const picture_files &pictures) const {
    return !options_.svg_file.empty() || !options_.pdf_file.empty() ||
           (options_.annotate && pictures.png != nullptr);
}

void figure_recorder::write(headless_window &window, const picture_files &pictures,
                            const figure_files &files) {
    if (pictures.png != nullptr && !options_.annotate)
        save_png(window.domain(), *pictures.png);
    // The boxes move into the figure: millions of them are kept once.
    figure domain = domain_figure(std::move(boxes_), setup_);
    if (needs_domain_figure(pictures)) {
        write_if_asked(domain, figure_format::svg, files.svg.get());
        write_if_asked(domain, figure_format::pdf, files.pdf.get());
        // Without --annotate the plain picture was already saved above, and the null keeps it from
        // being written a second time.
        write_if_asked(domain, figure_format::png, options_.annotate ? pictures.png : nullptr);
    }
    // formulas_ is empty until bind has been called, and the images cannot be computed without it.
    if (!needs_image() || !formulas_)
        return;
    std::vector<figure_box> images = image_boxes(domain.boxes, *formulas_);
    domain.boxes = {};
    const world_rect plane = options_.fit_image ? fitted_plane(images) : default_image_plane();
    if (pictures.image_png != nullptr && !options_.annotate) {
        // Before ::, the name plane is looked up among types and namespaces only, so the local
        // rectangle does not hide it. The drawing has to come before image_figure, which takes
        // images over.
        draw_figure_boxes(window.plane_canvas(plane::image), plane, images);
        save_png(window.image(), *pictures.image_png);
    }
    const figure image = image_figure(std::move(images), plane, setup_);
    write_if_asked(image, figure_format::svg, files.image_svg.get());
    write_if_asked(image, figure_format::pdf, files.image_pdf.get());
    write_if_asked(image, figure_format::png, options_.annotate ? pictures.image_png : nullptr);
}

} // namespace vantrelo
