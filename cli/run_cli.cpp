#include "cli/run_cli.h"

#include "cli/boxes_csv.h"
#include "cli/explain_json.h"
#include "cli/figure_outputs.h"
#include "cli/options.h"
#include "cli/output_paths.h"
#include "cli/progress.h"
#include "cli/qt_outputs.h"
#include "cli/summary_json.h"
#include "interval/fp_fault.h"
#include "paving/calculator.h"
#include "paving/headless_window.h"
#include "paving/run_driver.h"
#include "paving/staged_file.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace vantrelo {

namespace {

constexpr const char *program_name = "vantrelo-cli";

std::string version_text() { return std::string(program_name) + " " + VANTRELO_VERSION + "\n"; }

std::unique_ptr<staged_file> stage(const std::string &path) {
    return path.empty() ? nullptr : std::make_unique<staged_file>(path);
}

// The files asked for besides the LaTeX documents, reserved before the run starts.
struct staged_outputs {
    std::unique_ptr<staged_file> boxes;
    std::unique_ptr<staged_file> png;
    std::unique_ptr<staged_file> image_png;
    figure_files figures;
    std::unique_ptr<staged_file> summary_json;

    staged_outputs(const cli_options &options, const cli_console &console)
        : boxes(options.boxes_on_standard_output()
                    ? std::make_unique<staged_file>(console.out, "standard output")
                    : stage(options.boxes_file)),
          png(stage(options.png_file)), image_png(stage(options.image_png_file)), figures(options),
          summary_json(stage(options.summary_json_file)) {}

    void commit_all() {
        std::vector<staged_file *> files;
        for (staged_file *file : {boxes.get(), png.get(), image_png.get(), summary_json.get()}) {
            if (file != nullptr) {
                files.push_back(file);
            }
        }
        figures.add_to(files);
        commit_together(files);
    }
};

// Named as soon as they are known; the paving goes on without them.
void report_unwritten(const std::vector<std::string> &unwritten, const cli_console &console) {
    for (const std::string &name : unwritten)
        console.err << program_name << ": could not write " << name << '\n';
}

// Fills the record's boxes, areas and unwritten files as the run goes; the caller times it.
// Returns what the paving read.
run_inputs run_window_paving(headless_window &window, const cli_options &options, boxes_csv *csv,
                             figure_recorder &figures, const cli_console &console,
                             run_record &record) {
    progress_line progress(console.err);
    run_settings settings;
    // Standard output holds the summary alone: a script reads it.
    settings.parser_messages = [&console](std::string_view text) { console.err << text; };
    pave_options &paving = settings.options;
    paving.epsilon = options.epsilon;
    paving.engine = options.engine;
    paving.threads = options.threads;
    paving.max_seconds = options.max_seconds;
    paving.max_memory_bytes = options.max_memory_bytes;
    paving.on_notice = [&console](const std::string &notice) {
        console.err << program_name << ": " << notice << '\n';
    };
    paving.stop = console.stop;
    settings.rounding = options.rounding;
    settings.latex_folder = options.latex_folder;
    paving.on_drawn = [&](const box &b, int degree) {
        record.tally.add(b, degree);
        if (csv != nullptr) {
            csv->add(b, degree);
        }
        figures.add(b, degree);
    };
    if (console.err_is_terminal && !options.quiet) {
        paving.on_progress = [&](const pave_progress &p) { progress.show(p); };
    }
    if (options.explain_point)
        check_explained_point(*options.explain_point, options.texts);
    const prepared_run run = prepare_run(window, settings);
    figures.bind(run.inputs);
    record.unwritten_files = run.unwritten_files;
    report_unwritten(run.unwritten_files, console);
    pave(run.inputs);
    return run.inputs;
}

// A summary lost on a closed pipe or a full disk is a failed run. The stream may not say why;
// errno, cleared before the writes, does when it sits on a file descriptor.
void flush_standard_output(std::ostream &out) {
    if (!out.flush()) {
        throw std::runtime_error(std::string("cannot write standard output") +
                                 (errno == 0 ? "" : std::string(": ") + std::strerror(errno)));
    }
}

// What the command line says of a fault that ended the run.
std::string failure_text(const std::exception_ptr &fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const arithmetic_fault &e) {
        return std::string("arithmetic fault: ") + e.what();
    } catch (const std::bad_alloc &) {
        return "out of memory";
    } catch (const std::exception &e) {
        return e.what();
    }
}

run_outcome outcome_of(const std::exception_ptr &fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const budget_exceeded &e) {
        return e.which() == budget::time ? run_outcome::time_limit : run_outcome::memory_limit;
    } catch (...) {
        return run_outcome::failed;
    }
}

// A run that ends early writes its record and nothing else. A record that cannot be written is
// named; the run's own end is what its status tells.
void commit_record_alone(const staged_outputs &outputs, const cli_options &options,
                         const run_record &record, const cli_console &console) {
    if (!outputs.summary_json)
        return;
    try {
        outputs.summary_json->write(summary_json_text(options, record));
        outputs.summary_json->commit();
    } catch (const std::exception &e) {
        console.err << program_name << ": " << e.what() << '\n';
    }
}

int fail(const cli_console &console, const std::string &message) {
    console.err << program_name << ": " << message << '\n';
    return exit_failed;
}

bool stopped(const cli_console &console) { return console.stop != nullptr && console.stop->load(); }

int run(const cli_options &options, const cli_console &console) {
    load_qt_outputs_for(options);
    staged_outputs outputs(options, console);
    std::optional<boxes_csv> csv;
    if (outputs.boxes) {
        csv.emplace(*outputs.boxes);
    }
    // The pixels of a plane are read only to save its PNG.
    headless_window window(options.texts,
                           {!options.png_file.empty(), !options.image_png_file.empty()});
    figure_recorder figures(options);
    run_record record;
    const auto start = std::chrono::steady_clock::now();
    const auto stop_clock = [&record, start] {
        record.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    run_inputs inputs;
    try {
        inputs =
            run_window_paving(window, options, csv ? &*csv : nullptr, figures, console, record);
    } catch (const std::exception &) {
        stop_clock();
        record.outcome = outcome_of(std::current_exception());
        record.message = failure_text(std::current_exception());
        commit_record_alone(outputs, options, record, console);
        throw;
    }
    stop_clock();
    if (stopped(console)) {
        record.outcome = run_outcome::stopped;
        record.message = "interrupted";
        commit_record_alone(outputs, options, record, console);
        console.err << program_name << ": interrupted; no boxes file or picture written\n";
        return exit_interrupted;
    }
    if (csv) {
        csv->close();
    }
    // Before write(), which takes the kept boxes. The other outputs stand without it.
    std::optional<std::string> explanation;
    std::string unexplained;
    if (options.explain_point) {
        try {
            explanation = explanation_json_text(inputs, figures.boxes(), *options.explain_point);
        } catch (const point_unexplained &e) {
            unexplained = e.what();
        }
    }
    figures.write(window, {outputs.png.get(), outputs.image_png.get()}, outputs.figures);
    if (outputs.summary_json) {
        outputs.summary_json->write(summary_json_text(options, record));
    }
    outputs.commit_all();
    errno = 0;
    if (!unexplained.empty())
        return fail(console, unexplained);
    if (explanation) {
        console.out << *explanation;
    } else if (!options.quiet) {
        // Standard output that holds the boxes holds nothing else.
        std::ostream &summary = options.boxes_on_standard_output() ? console.err : console.out;
        summary << summary_text(record.tally, domain_area(options.texts).value_or(0),
                                record.seconds, options.rounding == rounding_mode::rigorous)
                << '\n';
    }
    flush_standard_output(console.out);
    // A missing LaTeX file is an output lost: scripts must not take the run for a success.
    return record.unwritten_files.empty() ? exit_done : exit_failed;
}

int print_enclosure(const cli_options &options, const cli_console &console) {
    const run_texts &t = options.texts;
    const interval v = calculate(*options.eval_formula, t.x_lower, t.x_upper, t.y_lower, t.y_upper,
                                 options.rounding);
    errno = 0;
    console.out << enclosure_text(v) << '\n';
    flush_standard_output(console.out);
    return exit_done;
}

} // namespace

int run_cli(const std::vector<std::string> &args, const cli_console &console) {
    cli_options options;
    try {
        options = parse_options(args);
        if (!options.help && !options.version) {
            check_output_paths(options);
        }
    } catch (const usage_error &e) {
        console.err << program_name << ": " << e.what() << "\nTry '" << program_name
                    << " --help'.\n";
        return exit_usage;
    }
    try {
        if (options.help || options.version) {
            errno = 0;
            console.out << (options.help ? std::string(usage_text) : version_text());
            flush_standard_output(console.out);
            return exit_done;
        }
        if (options.eval_formula)
            return print_enclosure(options, console);
        return run(options, console);
    } catch (const std::exception &) {
        return fail(console, failure_text(std::current_exception()));
    }
}

} // namespace vantrelo
