/*
 * Builds the JSON record of a run from its options and its run_record. summary_json_document works
 * out the domain's area once, adds up the box counts and assembles one object from the helpers
 * above it, which keep no state of their own. A value that could not be read travels as an empty
 * optional until number_or_null turns it into a JSON null, so its key stays in the document. Only
 * message is left out when there is nothing to say.
 */
#include "cli/summary_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <optional>
#include <thread>

namespace vantrelo {

namespace {

// Indexed by the value of run_outcome, so the order must follow that enum: time_limit is 2 and
// picks "time limit".
constexpr const char *outcome_names[] = {"done", "stopped", "time limit", "memory limit", "failed"};

QString text(const std::string &s) { return QString::fromStdString(s); }

// Narrows to double, the widest floating type QJsonValue takes. The optional<double> bounds of
// side convert to this parameter at the call.
QJsonValue number_or_null(std::optional<long double> value) {
    return value ? QJsonValue(static_cast<double>(*value)) : QJsonValue(QJsonValue::Null);
}

QJsonObject side(const std::string &lower, const std::string &upper,
                 const std::optional<double> &lower_value,
                 const std::optional<double> &upper_value) {
    return {{"lower", number_or_null(lower_value)},
            {"upper", number_or_null(upper_value)},
            {"lower_text", text(lower)},
            {"upper_text", text(upper)}};
}

// The threads the run paved with: the fast engine takes one per core when not told.
unsigned threads_used(const cli_options &options) {
    if (options.engine == paving_engine::reference)
        return 1;
    // hardware_concurrency may return 0 when it cannot tell; max then makes it one thread.
    return options.threads != 0 ? options.threads
                                : std::max(1u, std::thread::hardware_concurrency());
}

QJsonObject inputs(const cli_options &options) {
    const run_texts &t = options.texts;
    const std::array<std::optional<double>, 4> v = domain_bounds(t);
    return {{"f1", text(t.f1)},
            {"f2", text(t.f2)},
            {"x", side(t.x_lower, t.x_upper, v[0], v[1])},
            {"y", side(t.y_lower, t.y_upper, v[2], v[3])},
            {"epsilon", options.epsilon},
            {"mode", options.rounding == rounding_mode::rigorous ? "rigorous" : "nearest"},
            {"engine", options.engine == paving_engine::reference ? "reference" : "fast"},
            {"threads", static_cast<int>(threads_used(options))}};
}

QJsonObject colour(int degree, long boxes, long double area,
                   const std::optional<long double> &domain_area) {
    std::optional<long double> share;
    // A domain of zero width would divide by zero, so the share stays empty and is written as
    // null. An area of 1 in a domain of 4 gives 0.25.
    if (domain_area && *domain_area > 0)
        share = area / *domain_area;
    return {{"degree", degree},
            {"boxes", static_cast<qint64>(boxes)},
            {"area", static_cast<double>(area)},
            {"share", number_or_null(share)}};
}

QJsonObject colours(const colour_tally &tally, const std::optional<long double> &domain_area) {
    QJsonObject all;
    for (int degree = 0; degree <= 4; ++degree) {
        all.insert(colour_names[degree],
                   colour(degree, tally.drawn[degree], tally.area[degree], domain_area));
    }
    all.insert(colour_name(outside_domain),
               colour(outside_domain, tally.outside, tally.outside_area, domain_area));
    return all;
}

} // namespace

std::string summary_json_document(const cli_options &options, const run_record &record) {
    const std::optional<long double> area = domain_area(options.texts);
    const colour_tally &tally = record.tally;
    // Starts from the outside count and adds the drawn ones: 4 outside with 3, 2, 0, 1 and 0 drawn
    // make 10 boxes.
    long total = tally.outside;
    for (const long boxes : tally.drawn)
        total += boxes;
    QJsonArray unwritten;
    for (const std::string &name : record.unwritten_files)
        unwritten.append(text(name));
    QJsonObject document{{"program", "vantrelo-cli"},
                         {"version", VANTRELO_VERSION},
                         {"inputs", inputs(options)},
                         {"outcome", outcome_names[static_cast<int>(record.outcome)]},
                         {"seconds", record.seconds},
                         {"domain_area", number_or_null(area)},
                         {"boxes", static_cast<qint64>(total)},
                         {"colours", colours(tally, area)},
                         {"unwritten_files", unwritten}};
    if (!record.message.empty())
        document.insert("message", text(record.message));
    return QJsonDocument(document).toJson(QJsonDocument::Indented).toStdString();
}

} // namespace vantrelo
