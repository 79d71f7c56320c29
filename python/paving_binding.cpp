/*
 * Runs a paving for Python and hands back the drawn boxes and degrees as NumPy arrays beside a
 * tally by colour. Formulas and bounds become texts in run_texts_of, and pave_texts prepares the
 * run from them on the calling thread before a second thread does the paving. That thread fills a
 * drawn_record through on_drawn, and the record is read only after the join. The stop flag goes
 * the other way: the waiting thread sets it when a signal handler raises.
 */
#include "python/paving_binding.h"

#include "cli/colour_tally.h"
#include "paving/headless_window.h"
#include "paving/run_driver.h"

#include <pybind11/numpy.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace py = pybind11;

namespace vantrelo {

namespace {

// What on_drawn gives, kept on the paving thread and read once the paving has ended.
struct drawn_record {
    // Four doubles for each box, laid end to end: box k fills places 4k to 4k+3, so box 2 starts
    // at place 8.
    std::vector<double> bounds;
    // One entry for each box in the order of bounds, so degrees[k] belongs to row k of the boxes.
    std::vector<std::int8_t> degrees;
    colour_tally tally;

    void add(const box &b, int degree) {
        bounds.insert(bounds.end(), {b[1].lower(), b[1].upper(), b[2].lower(), b[2].upper()});
        degrees.push_back(static_cast<std::int8_t>(degree));
        tally.add(b, degree);
    }
};

// Only the main thread runs Python's signal handlers, so the paving runs on a thread of its own
// while this one waits, without the GIL, and looks for a signal every 20 ms. A handler that raises
// (Ctrl-C's KeyboardInterrupt) stops the paving between two boxes, and its exception propagates.
void pave_interruptibly(const run_inputs &inputs, std::atomic<bool> &stop) {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    // An exception that left the thread's function would end the process, so it is carried over in
    // this pointer.
    std::exception_ptr fault;
    std::thread paving([&] {
        try {
            pave(inputs);
        } catch (...) {
            fault = std::current_exception();
        }
        // Setting done under the mutex keeps the notification from falling between the waiter's
        // test of done and its sleep.
        const std::lock_guard lock(mutex);
        done = true;
        ended.notify_one();
    });
    for (;;) {
        bool finished = false;
        {
            // Declared before the lock, so it is destroyed after it: the mutex is free again
            // before this thread waits for the GIL. In the other order the paving thread could be
            // held up at its last step.
            const py::gil_scoped_release release;
            std::unique_lock lock(mutex);
            finished = ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return done; });
        }
        if (finished)
            break;
        // This call needs the GIL, hence its place after the inner block. A nonzero result means
        // that a Python error is already set, which error_already_set below picks up.
        if (PyErr_CheckSignals() != 0) {
            stop = true;
            {
                // The thread must be joined before the throw, since it refers to this function's
                // locals and destroying a joinable thread ends the process.
                const py::gil_scoped_release release;
                paving.join();
            }
            throw py::error_already_set();
        }
    }
    paving.join();
    if (fault)
        std::rethrow_exception(fault);
}

// The array is n by 4 in row order, the layout of bounds, so one copy fills it: 12 doubles give 3
// rows. The array owns its copy and outlives the record.
py::array_t<double> box_array(const std::vector<double> &bounds) {
    py::array_t<double> boxes({static_cast<py::ssize_t>(bounds.size() / 4), py::ssize_t{4}});
    std::memcpy(boxes.mutable_data(), bounds.data(), bounds.size() * sizeof(double));
    return boxes;
}

py::array_t<std::int8_t> degree_array(const std::vector<std::int8_t> &degrees) {
    py::array_t<std::int8_t> array(static_cast<py::ssize_t>(degrees.size()));
    std::memcpy(array.mutable_data(), degrees.data(), degrees.size());
    return array;
}

// By colour, in the order of colour_names, the boxes outside the domain of f last.
py::dict tally_dict(const colour_tally &tally) {
    py::list counts, areas;
    for (int degree = 0; degree <= 4; ++degree) {
        counts.append(tally.drawn[degree]);
        areas.append(static_cast<double>(tally.area[degree]));
    }
    counts.append(tally.outside);
    areas.append(static_cast<double>(tally.outside_area));
    py::dict d;
    d["counts"] = counts;
    d["areas"] = areas;
    return d;
}

py::dict pave_texts(const run_texts &texts, double epsilon, bool rigorous, unsigned threads) {
    headless_window window(texts);
    drawn_record record;
    std::atomic<bool> stop = false;
    run_settings settings;
    settings.latex_folder = std::nullopt;
    settings.rounding = rigorous ? rounding_mode::rigorous : rounding_mode::nearest;
    settings.options.epsilon = epsilon;
    settings.options.threads = threads;
    // The settings point at the locals stop and record. That holds because pave_interruptibly
    // joins its thread before it returns or throws.
    settings.options.stop = &stop;
    settings.options.on_drawn = [&record](const box &b, int degree) { record.add(b, degree); };
    const auto start = std::chrono::steady_clock::now();
    // prepare_run finishes before the thread starts, so what it throws arises on this thread. Its
    // temporary result lives to the end of the statement, which covers the whole paving, and its
    // time counts in seconds.
    pave_interruptibly(prepare_run(window, settings).inputs, stop);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    py::dict result = tally_dict(record.tally);
    result["boxes"] = box_array(record.bounds);
    result["degrees"] = degree_array(record.degrees);
    result["seconds"] = seconds.count();
    return result;
}

} // namespace

std::string bound_text(const py::handle &bound) {
    if (py::isinstance<py::str>(bound))
        return bound.cast<std::string>();
    // Converts as Python's float() does, so an int is accepted, and an object without such a
    // conversion raises.
    const double value = py::float_(py::reinterpret_borrow<py::object>(bound));
    char text[32];
    // The longest shortest form of a double, such as -2.2250738585072014e-308, has 24 characters,
    // so 32 are enough. No terminating zero is written, hence the string made from two pointers.
    const auto end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

run_texts run_texts_of(const std::string &f1, const std::string &f2, const py::tuple &x,
                       const py::tuple &y) {
    if (x.size() != 2 || y.size() != 2)
        throw py::value_error("x and y are (lower, upper) pairs");
    return {f1, f2, bound_text(x[0]), bound_text(x[1]), bound_text(y[0]), bound_text(y[1])};
}

void bind_paving(py::module_ &m) {
    m.def(
        "_pave",
        [](const std::string &f1, const std::string &f2, const py::tuple &x, const py::tuple &y,
           double epsilon, bool rigorous, unsigned threads) {
            return pave_texts(run_texts_of(f1, f2, x, y), epsilon, rigorous, threads);
        },
        py::arg("f1"), py::arg("f2"), py::arg("x"), py::arg("y"), py::arg("epsilon"),
        py::arg("rigorous"), py::arg("threads"));
}

} // namespace vantrelo
