/*
 * Runs one paving at a time on a worker thread and brings its progress and outcome back to the
 * controller's thread. start() resets the results and launches work(), which paves, collects the
 * drawn boxes and builds the image and the finder. Progress and the end of the run return as
 * queued calls, and finish() joins the worker before announcing the end. Only the progress fields
 * need the mutex; the stop flag is atomic, and the results are read after the join.
 */
#include "app/run_controller.h"

#include "paving/pave.h"

namespace vantrelo {

namespace {

// The status line changes a few times a second at most: each box is far quicker than a repaint.
constexpr double progress_interval_seconds = 0.1;

world_rect plane_of(const repere &frame) {
    return {frame.x_range.lower(), frame.x_range.upper(), frame.y_range.lower(),
            frame.y_range.upper()};
}

} // namespace

paving_image image_of_paving(const std::vector<figure_box> &drawn, const map_formulas &f,
                             const world_rect &plane, bool fit, int width, int height) {
    paving_image image{image_boxes(drawn, f), plane, raster_canvas(width, height)};
    // The plane has to be settled before drawing, which places the boxes by it.
    if (fit)
        image.plane = fitted_plane(image.boxes);
    draw_figure_boxes(image.picture, image.plane, image.boxes);
    return image;
}

run_controller::run_controller(error_reporter &errors, number_format numbers)
    : errors_(errors), numbers_(numbers) {}

run_controller::~run_controller() {
    // The worker uses this object's members, so it must end before they are destroyed; destroying
    // a joinable std::thread would also terminate the program.
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

void run_controller::start(run_inputs run, const std::vector<std::string> &unwritten_files,
                           bool fit_image) {
    // Call only when no run is under way: assigning to a joinable std::thread terminates the
    // program. The fields are reset before the worker exists, so they need no lock.
    stop_ = false;
    fit_image_ = fit_image;
    image_.reset();
    finder_.reset();
    unwritten_files_ = unwritten_files;
    rounding_ = run.formulas.rounding;
    progress_ = pave_progress();
    latest_ = pave_progress();
    progress_pending_ = false;
    next_offer_seconds_ = 0;
    drawn_.clear();
    show_status(run_phase::paving);
    worker_ = std::thread([this, run = std::move(run)]() mutable { work(run); });
    emit running_changed(true);
}

void run_controller::work(run_inputs &run) {
    run.options.stop = &stop_;
    run.options.on_progress = [this](const pave_progress &progress) { offer_progress(progress); };
    run.options.on_drawn = [this](const box &b, int degree) {
        drawn_.push_back(drawn_box(b, degree));
    };
    std::string fault;
    try {
        pave(run);
        const canvas &plane = *run.image_frame.paint_box;
        image_ = image_of_paving(drawn_, run.formulas, plane_of(run.image_frame), fit_image_,
                                 plane.client_width(), plane.client_height());
        finder_.emplace(drawn_);
    } catch (...) {
        fault = fault_message(std::current_exception());
    }
    // Queued because finish() joins the worker, which a thread cannot do to itself.
    QMetaObject::invokeMethod(
        this, [this, fault] { finish(fault); }, Qt::QueuedConnection);
}

void run_controller::offer_progress(const pave_progress &progress) {
    {
        std::lock_guard lock(progress_mutex_);
        // Stored even when no update is queued, so that finish() can show the final figures. An
        // update queued at 0.25 seconds holds back the next until 0.35.
        latest_ = progress;
        if (progress_pending_ || progress.elapsed_seconds < next_offer_seconds_)
            return;
        progress_pending_ = true;
        next_offer_seconds_ = progress.elapsed_seconds + progress_interval_seconds;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            take_progress();
            show_status(run_phase::paving);
        },
        Qt::QueuedConnection);
}

void run_controller::take_progress() {
    std::lock_guard lock(progress_mutex_);
    progress_ = latest_;
    progress_pending_ = false;
}

void run_controller::finish(const std::string &fault) {
    // After the join running() is false and the worker's results can be read, as listeners to
    // running_changed(false) may expect.
    worker_.join();
    take_progress();
    if (!fault.empty())
        show_status(run_phase::failed, fault);
    else
        show_status(stop_ ? run_phase::stopped : run_phase::done);
    emit running_changed(false);
    if (!fault.empty())
        errors_.report(fault);
}

void run_controller::show_status(run_phase phase, const std::string &fault) {
    emit status_changed(QString::fromStdString(
        status_text(phase, progress_, numbers_, fault, unwritten_files_, rounding_)));
}

} // namespace vantrelo
