#include "paving/run_driver.h"

#include "expr/latex.h"
#include "expr/tree_depth.h"
#include "interval/eval.h"
#include "paving/number_text.h"
#include "paving/staged_file.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace vantrelo {

// A long formula is cut in its message, which must stay readable in a message box. Appended in
// place: GCC 12 at -O3 takes the temporaries of operator+ for overlapping copies (-Wrestrict).
std::string quoted(const std::string &text) {
    constexpr std::size_t shown = 60;
    std::string q = "\"";
    if (text.size() <= shown) {
        q += text;
    } else {
        std::size_t end = shown;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        q.append(text, 0, end);
        q += "...";
    }
    q += '"';
    return q;
}

namespace {

bool holds_variable(const node_sequence &nodes, int p) {
    const walk_level level;
    const Node &n = nodes[p];
    if (n.kind == 'V')
        return true;
    if (is_leaf_kind(n.kind))
        return false;
    if (holds_variable(nodes, n.left))
        return true;
    return !is_unary_kind(n.kind) && holds_variable(nodes, n.right);
}

// The evaluators use the exponent's truncated lower bound and the derivative takes it as a
// constant: only a constant integer exponent keeps both true to the formula.
bool is_integer_constant(const node_sequence &nodes, int p) {
    if (holds_variable(nodes, p))
        return false;
    const interval v = eval_interval_node(nodes, p, interval(0.0), interval(0.0));
    if (v.empty || v.non_degenerate)
        return false;
    const double value = v.lower();
    return value == std::trunc(value) && value >= INT_MIN && value <= INT_MAX;
}

// Why a parsed formula cannot be paved as typed, or an empty text when it can.
std::string refusal(const expression &e) {
    if (e.outcome != parse_outcome::accepted)
        return e.error.message;
    if (tree_depth(e.nodes) > max_formula_depth)
        return "nested more than " + std::to_string(max_formula_depth) + " levels deep";
    for (const Node &n : e.nodes) {
        if (n.kind == 'V' && std::strcmp(n.name, "x") != 0 && std::strcmp(n.name, "y") != 0) {
            return "unknown variable " + quoted(n.name) + " (the variables are x and y)";
        }
        if (n.kind == 'P' && !is_integer_constant(e.nodes, n.right)) {
            return "exponent " + quoted(infix_text(e.nodes, n.right)) +
                   " is not an integer constant";
        }
    }
    return "";
}

run_frames read_frames(const run_texts &texts) {
    run_frames frames;
    frames.x_min = read_bound(texts.x_lower, "lower bound of [x]");
    frames.x_max = read_bound(texts.x_upper, "upper bound of [x]");
    frames.y_min = read_bound(texts.y_lower, "lower bound of [y]");
    frames.y_max = read_bound(texts.y_upper, "upper bound of [y]");
    frames.image_x_min = image_plane_ends[0];
    frames.image_x_max = image_plane_ends[1];
    frames.image_y_min = image_plane_ends[2];
    frames.image_y_max = image_plane_ends[3];
    return frames;
}

std::string side_text(const char *name, const interval &side) {
    return std::string(name) + " = [" + float_to_str(side.lower()) + ", " +
           float_to_str(side.upper()) + "]";
}

// A domain that no paving could draw is refused before anything is drawn or written: a side of
// zero width, or one so narrow that the picture's scale overflows.
void check_domain(const box &domain, canvas &domain_canvas, double epsilon) {
    const char *names[] = {"[x]", "[y]"};
    for (int k = 1; k <= 2; ++k) {
        if (domain[k].width() == 0)
            throw domain_refused(side_text(names[k - 1], domain[k]) + " has zero width");
    }
    check_bisectable(domain, epsilon);
    for (int k = 1; k <= 2; ++k) {
        repere frame = frame_over(domain_canvas, 0, 1, 0, 1);
        (k == 1 ? frame.x_range : frame.y_range) = domain[k];
        if (!has_finite_scale(frame))
            throw domain_refused(side_text(names[k - 1], domain[k]) + " is too narrow to draw");
    }
}

box world_box(double x1, double x2, double y1, double y2) {
    box b(2, true);
    b[1] = interval(x1, x2);
    b[2] = interval(y1, y2);
    return b;
}

// A frame on a paint box over a world box, which it paints white.
repere bound_frame(canvas &paint_box, const box &world) {
    repere frame = frame_over(paint_box, world[1].lower(), world[1].upper(), world[2].lower(),
                              world[2].upper());
    draw_box(frame, world, clWhite, clWhite, bsSolid);
    return frame;
}

// Staged like every output: an existing file is replaced whole or left as it was, never cut short.
// A file that cannot be staged, written or renamed is named, and the run goes on.
void write_document(const expression &e, const std::filesystem::path &folder, const char *file_name,
                    std::vector<std::string> &unwritten) {
    try {
        staged_file file((folder / file_name).string());
        file.write(latex_document(e));
        file.commit();
        return;
    } catch (const tree_too_deep &) {
        throw;
    } catch (const std::runtime_error &) {
    }
    unwritten.push_back(file_name);
}

void write_documents(const map_formulas &map, const std::filesystem::path &folder,
                     std::vector<std::string> &unwritten) {
    const std::vector<expression> table = map.table();
    for (std::size_t k = 0; k < table.size(); ++k)
        write_document(table[k], folder, latex_file_names[k], unwritten);
}

} // namespace

expression checked_formula(const std::string &label, const std::string &text,
                           const message_sink &messages) {
    expression e(text, messages);
    const std::string why = refusal(e);
    if (!why.empty())
        throw run_error(label + " " + quoted(text) + ": " + why);
    return e;
}

// A bound is a whole number text, blanks around it allowed: "-1,5", "abc", "1xyz" and "0x10" are
// refused rather than read as far as they go, and so are "nan", "inf" and "1e999".
double read_bound(const std::string &text, const char *field) {
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    std::string_view number;
    if (first != std::string::npos)
        number = std::string_view(text).substr(first, last - first + 1);
    if (number.empty())
        throw domain_refused(std::string(field) + " is empty");
    // from_chars reads no plus sign.
    if (number.size() > 1 && number[0] == '+' && number[1] != '-')
        number.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    const std::string named = std::string(field) + " " + quoted(text);
    if (error == std::errc::invalid_argument || end != number.data() + number.size())
        throw domain_refused(named + " is not a number");
    if (error == std::errc::result_out_of_range)
        throw domain_refused(named + " is out of range");
    if (!std::isfinite(value))
        throw domain_refused(named + " is not a finite number");
    return value;
}

// Every input is read and checked before anything is drawn or written: a refused run leaves the
// window's last picture and the files of the last run as they were.
prepared_run prepare_run(run_window &window, const run_settings &settings) {
    const run_texts texts = window.texts();
    const run_frames frames = read_frames(texts);
    prepared_run run;
    run.inputs.options = settings.options;
    run.inputs.domain = world_box(frames.x_min, frames.x_max, frames.y_min, frames.y_max);
    check_domain(run.inputs.domain, window.plane_canvas(plane::domain), settings.options.epsilon);
    const expression f1 = checked_formula("F1", texts.f1, settings.parser_messages);
    const expression f2 = checked_formula("F2", texts.f2, settings.parser_messages);
    run.inputs.formulas = differentiated_map(f1, f2);
    run.inputs.formulas.rounding = settings.rounding;

    run.inputs.domain_frame = bound_frame(window.plane_canvas(plane::domain), run.inputs.domain);
    run.inputs.image_frame = bound_frame(
        window.plane_canvas(plane::image),
        world_box(frames.image_x_min, frames.image_x_max, frames.image_y_min, frames.image_y_max));
    window.frames_bound(frames);
    if (settings.latex_folder)
        write_documents(run.inputs.formulas, *settings.latex_folder, run.unwritten_files);
    return run;
}

std::vector<std::string> run_sivia(run_window &window, const run_settings &settings) {
    prepared_run run = prepare_run(window, settings);
    pave(run.inputs);
    return std::move(run.unwritten_files);
}

} // namespace vantrelo
