// Paves a prepared domain on a worker thread, so that the window keeps repainting, probing and
// showing progress while the picture builds up; a stop request ends the paving between two boxes
// and leaves what was drawn.
#pragma once

#include "app/error_reporter.h"
#include "app/number_format.h"
#include "app/status_text.h"
#include "interval/box.h"
#include "paving/box_finder.h"
#include "paving/figure.h"
#include "paving/raster_canvas.h"
#include "paving/run_inputs.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrelo {

// The image of a paving: the image enclosure of each drawn box in its colour, drawn over a plane.
struct paving_image {
    std::vector<figure_box> boxes;
    world_rect plane;
    raster_canvas picture;
};

// The images of the boxes over the plane, or over the hull of the images when fit is set, drawn on
// a picture of the given size.
paving_image image_of_paving(const std::vector<figure_box> &drawn, const map_formulas &f,
                             const world_rect &plane, bool fit, int width, int height);

class run_controller : public QObject {
    Q_OBJECT

  public:
    run_controller(error_reporter &errors, number_format numbers);
    // Stops a run under way and waits for its worker.
    ~run_controller() override;

    bool running() const { return worker_.joinable(); }
    // Paves a prepared run on the worker, which owns that value until it ends. The status line
    // names the LaTeX files that the run could not write. After the paving, the worker draws its
    // image over the run's image plane, or over the image's hull when fit_image is set.
    void start(run_inputs run, const std::vector<std::string> &unwritten_files = {},
               bool fit_image = false);
    // Returns at once; the run ends after the box it is examining.
    void stop() { stop_ = true; }
    // The latest progress the user-interface thread has taken from the worker.
    const pave_progress &progress() const { return progress_; }
    // The boxes the last run drew, in drawing order; read them only while no run is under way.
    const std::vector<figure_box> &drawn_boxes() const { return drawn_; }
    // The image of the last run's paving; none while a run is under way or after a fault.
    const std::optional<paving_image> &image() const { return image_; }
    // Which of the last run's drawn boxes holds a point; none while a run is under way or after
    // a fault.
    const std::optional<box_finder> &finder() const { return finder_; }

  signals:
    void running_changed(bool running);
    void status_changed(const QString &text);

  private:
    void work(run_inputs &run);
    void offer_progress(const pave_progress &progress);
    void take_progress();
    void finish(const std::string &fault);
    void show_status(run_phase phase, const std::string &fault = "");

    error_reporter &errors_;
    number_format numbers_;
    std::thread worker_;
    std::atomic<bool> stop_ = false;
    pave_progress progress_;
    std::vector<std::string> unwritten_files_;
    // The mode of the run under way or last run, which its status line names.
    rounding_mode rounding_ = rounding_mode::nearest;
    // Filled by the worker alone while it runs, for the figures saved afterwards.
    std::vector<figure_box> drawn_;
    bool fit_image_ = false;
    std::optional<paving_image> image_;
    std::optional<box_finder> finder_;

    // Shared with the worker.
    std::mutex progress_mutex_;
    pave_progress latest_;
    bool progress_pending_ = false;
    double next_offer_seconds_ = 0;
};

} // namespace vantrelo
