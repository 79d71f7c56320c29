// The module's side of qt_outputs.h: the outputs made with Qt, their exceptions turned into
// statuses for the program to throw again.
#include "cli/explain_json.h"
#include "cli/png_file.h"
#include "cli/qt_outputs.h"
#include "cli/summary_json.h"
#include "figure/figure_writer.h"
#include "interval/fp_fault.h"
#include "paving/run_error.h"

#include <new>

namespace vantrelo {

namespace {

// Runs make() inside the try, so what it throws ends up as a status that unwrapped() in the
// program turns back into an exception. The specific handlers must stand before std::exception,
// which would otherwise catch bad_alloc and lose its own message.
template <typename Make> qt_output output_of(Make make) {
    using status = qt_output::status;
    try {
        return {status::done, make()};
    } catch (const point_unexplained &e) {
        return {status::unexplained, e.what()};
    } catch (const run_error &e) {
        return {status::refused, e.what()};
    } catch (const arithmetic_fault &e) {
        // The program rethrows a failed status as a plain runtime_error, so the kind of fault has
        // to be told in the text, worded as in failure_text().
        return {status::failed, std::string("arithmetic fault: ") + e.what()};
    } catch (const std::bad_alloc &) {
        return {status::failed, "out of memory"};
    } catch (const std::exception &e) {
        return {status::failed, e.what()};
    }
}

qt_output png(const raster_canvas &picture) {
    // Capturing by reference is enough: output_of calls the lambda before it returns.
    return output_of([&] { return encode_png(picture); });
}

qt_output figure_file(const figure &f, figure_format format) {
    return output_of([&] {
        const QByteArray bytes = encode_figure(f, format);
        // Built with the length, since the bytes of a figure may hold zeros at which a C string
        // would end.
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    });
}

qt_output summary_json(const cli_options &options, const run_record &record) {
    return output_of([&] { return summary_json_document(options, record); });
}

qt_output explanation_json(const run_inputs &run, const std::vector<figure_box> &boxes,
                           const std::array<double, 2> &point) {
    return output_of([&] { return explanation_json_document(run, boxes, point); });
}

} // namespace

} // namespace vantrelo

// C linkage keeps the name unmangled and default visibility exports it, so that dlsym finds it
// under qt_outputs_entry.
extern "C" [[gnu::visibility("default")]] const vantrelo::qt_outputs_table *
vantrelo_cli_qt_outputs() {
    // Static, because the loader keeps the pointer after this call. The values follow the member
    // order of qt_outputs_table; table_in compares the size and the version before the program
    // calls any of the functions.
    static const vantrelo::qt_outputs_table table{sizeof(vantrelo::qt_outputs_table),
                                                  VANTRELO_VERSION,
                                                  &vantrelo::png,
                                                  &vantrelo::figure_file,
                                                  &vantrelo::summary_json,
                                                  &vantrelo::explanation_json};
    return &table;
}
