#include "paving/run_state.h"
#include "paving/sivia.h"

#include "expr/classic_number.h"
#include "expr/latex.h"
#include "expr/tree_depth.h"
#include "interval/eval.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace vantrelo {

namespace {

// A long formula is cut in its message, which must stay readable in a message box.
std::string quoted(const std::string &text) {
    constexpr std::size_t shown = 60;
    if (text.size() <= shown)
        return "\"" + text + "\"";
    std::size_t end = shown;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return "\"" + text.substr(0, end) + "...\"";
}

const char *parse_message(parse_outcome outcome) {
    return outcome == parse_outcome::stack_overflow ? "parser stack overflow" : "syntax error";
}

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
        return parse_message(e.outcome);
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

expression checked_formula(const std::string &label, const std::string &text) {
    expression e(text);
    const std::string why = refusal(e);
    if (!why.empty())
        throw run_error(label + " " + quoted(text) + ": " + why);
    return e;
}

double read_bound(const run_window &window, int k) {
    return classic_strtod(window.edit_text(k).c_str());
}

// "nan", "inf" and "1e400" read as numbers that no box can be cut from.
void check_bounds(const run_window &window) {
    const double bounds[] = {window.x_min, window.x_max, window.y_min, window.y_max};
    for (int k = 3; k <= 6; ++k) {
        if (!std::isfinite(bounds[k - 3]))
            throw domain_refused("bound " + quoted(window.edit_text(k)) + " of " +
                                 (k <= 4 ? "[x]" : "[y]") + " is not a finite number");
    }
}

void write_document(run_window &window, const expression &e, const char *file_name) {
    if (!write_latex(e, file_name))
        window.unwritten_files.push_back(file_name);
}

// Binds a frame to a paint box over a world box and paints that box white.
void bind_frame(repere &frame, canvas &paint_box, const box &world) {
    frame.paint_box = &paint_box;
    frame.x_range = world[1];
    frame.y_range = world[2];
    draw_box(frame, world, clWhite, clWhite, bsSolid);
}

void set_image_plane(run_window &window) {
    window.image_x_min = -6;
    window.set_label_caption(4, window.number_text(window.image_x_min));
    window.image_x_max = 6;
    window.set_label_caption(5, window.number_text(window.image_x_max));
    window.image_y_min = -4;
    window.set_label_caption(6, window.number_text(window.image_y_min));
    window.image_y_max = 4;
    window.set_label_caption(7, window.number_text(window.image_y_max));
}

} // namespace

std::array<expression, 4> jacobian_formulas(const expression &f1, const expression &f2) {
    std::array<expression, 4> d = {f1.derivative('x'), f1.derivative('y'), f2.derivative('x'),
                                   f2.derivative('y')};
    for (int pass = 0; pass < 3; ++pass) {
        for (expression &e : d)
            e.simplify();
    }
    return d;
}

box prepare_run(run_window &window) {
    box domain(2, true);
    box image(2, true);
    formula_table.clear();
    window.unwritten_files.clear();
    window.x_min = read_bound(window, 3);
    window.x_max = read_bound(window, 4);
    window.y_min = read_bound(window, 5);
    window.y_max = read_bound(window, 6);
    check_bounds(window);
    domain[1] = interval(window.x_min, window.x_max);
    domain[2] = interval(window.y_min, window.y_max);
    bind_frame(domain_frame, window.paint_box(1), domain);
    window.run_done = true;
    set_image_plane(window);
    image[1] = interval(window.image_x_min, window.image_x_max);
    image[2] = interval(window.image_y_min, window.image_y_max);
    bind_frame(image_frame, window.paint_box(2), image);

    const expression f1 = checked_formula("F1", window.edit_text(1));
    const expression f2 = checked_formula("F2", window.edit_text(2));
    write_document(window, f1, "f1.tex");
    write_document(window, f2, "f2.tex");
    expression d[4] = {f1.derivative('x'), f1.derivative('y'), f2.derivative('x'),
                       f2.derivative('y')};
    for (int pass = 0; pass < 3; ++pass) {
        for (expression &e : d)
            e.simplify();
    }
    const char *names[4] = {"df1-dx1.tex", "df1-dx2.tex", "df2-dx1.tex", "df2-dx2.tex"};
    for (int k = 0; k < 4; ++k)
        write_document(window, d[k], names[k]);
    formula_table = {f1, f2, d[0], d[1], d[2], d[3]};
    return domain;
}

void run_sivia(run_window &window, const pave_options &options) {
    pave(prepare_run(window), options);
}

} // namespace vantrelo
