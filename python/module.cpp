// The _vantrelo extension: what the vantrelo package reaches of the headless core.
#include "cli/colour_tally.h"
#include "expr/tree_depth.h"
#include "interval/fp_fault.h"
#include "paving/calculator.h"
#include "paving/example_maps.h"
#include "paving/figure.h"
#include "paving/map_file.h"
#include "paving/map_formulas.h"
#include "paving/number_text.h"
#include "paving/run_driver.h"
#include "python/explain_binding.h"
#include "python/paving_binding.h"

#include <pybind11/stl.h>

namespace py = pybind11;

namespace vantrelo {

namespace {

// The exceptions carry the command line's messages: what it prints after "vantrelo-cli: ".
void bind_errors(py::module_ &m) {
    // These are static because the translator below captures nothing and yet has to name them. The
    // base classes decide what a Python caller can catch: ValueError covers formula, domain and
    // map file errors, ArithmeticError covers faults.
    static py::exception<run_error> formula_error(m, "FormulaError", PyExc_ValueError);
    static py::exception<domain_refused> domain_error(m, "DomainError", PyExc_ValueError);
    static py::exception<arithmetic_fault> fault(m, "ArithmeticFault", PyExc_ArithmeticError);
    static py::exception<map_file_error> map_error(m, "MapFileError", PyExc_ValueError);
    // Rethrowing the pointer is how a translator learns the type it was given. The clauses are
    // tried from top to bottom, so domain_refused is matched before run_error. An exception that
    // no clause names leaves the translator, and pybind11 offers it to the next one registered.
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            std::rethrow_exception(p);
        } catch (const domain_refused &e) {
            domain_error(e.what());
        } catch (const run_error &e) {
            formula_error(e.what());
        } catch (const tree_too_deep &e) {
            // A formula nested too deeply is reported as a FormulaError too, so Python callers
            // have one type to catch for both.
            formula_error(e.what());
        } catch (const arithmetic_fault &e) {
            fault((std::string("arithmetic fault: ") + e.what()).c_str());
        } catch (const map_file_error &e) {
            map_error(e.what());
        }
    });
}

// Encloses the formula over one box. run_texts_of serves here for its pair check and bound texts;
// the formula itself goes straight to calculate.
std::optional<std::pair<double, double>> enclosure(const std::string &formula, const py::tuple &x,
                                                   const py::tuple &y, bool rigorous) {
    const run_texts t = run_texts_of(formula, "", x, y);
    const interval v = calculate(formula, t.x_lower, t.x_upper, t.y_lower, t.y_upper,
                                 rigorous ? rounding_mode::rigorous : rounding_mode::nearest);
    // An empty interval has no bounds to report, so Python gets None instead of a pair.
    if (v.empty)
        return std::nullopt;
    return std::pair(v.lower(), v.upper());
}

// As the run differentiates F1 and F2 (differentiated_map): one derivative, three simplifications.
std::string derivative_text(const std::string &formula, const std::string &variable) {
    // Just the two one-letter names pass, which is why variable[0] below is the whole name; an
    // empty string or "xy" ends here as a ValueError.
    if (variable != "x" && variable != "y")
        throw py::value_error("the variable is \"x\" or \"y\", not " + quoted(variable));
    expression d = checked_formula("formula", formula, {}).derivative(variable[0]);
    for (int pass = 0; pass < 3; ++pass)
        d.simplify();
    return d.text;
}

// A key is present only if the map sets it, so the caller can tell a missing value from a given
// one.
py::dict map_dict(const map_file &map) {
    py::dict d;
    // The pairs hold pointers to the optionals, so *value tests whether one is set and **value is
    // its content.
    for (const auto &[key, value] : {std::pair{"f1", &map.f1}, std::pair{"f2", &map.f2}}) {
        if (*value)
            d[key] = **value;
    }
    for (const auto &[key, value] : {std::pair{"x", &map.x}, std::pair{"y", &map.y}}) {
        // The (lower, upper) order is the one run_texts_of reads back.
        if (*value)
            d[key] = py::make_tuple((*value)->lower, (*value)->upper);
    }
    if (map.epsilon)
        d["epsilon"] = *map.epsilon;
    if (map.mode)
        d["mode"] = *map.mode == rounding_mode::rigorous ? "rigorous" : "nearest";
    return d;
}

// The examples' inputs as the command line's --example fills them.
py::dict example_dicts() {
    py::dict all;
    for (const example_map &e : example_maps()) {
        const run_texts t = example_texts(e, [](double value) { return float_to_str(value); });
        py::dict d;
        d["f1"] = t.f1;
        d["f2"] = t.f2;
        d["x"] = py::make_tuple(t.x_lower, t.x_upper);
        d["y"] = py::make_tuple(t.y_lower, t.y_upper);
        // The name is the key, so a second example of the same name would replace the first.
        all[py::str(std::string(e.name))] = d;
    }
    return all;
}

void bind_colours(py::module_ &m) {
    py::list names;
    for (const char *name : colour_names)
        names.append(name);
    // The name goes last because tally_dict appends the boxes outside the domain last to its
    // counts and areas, and the lists are read side by side.
    names.append("light grey");
    m.attr("colour_names") = names;
    m.def("legend_text", &legend_text, py::arg("degree"),
          "What the window's legend calls the boxes of a degree.");
    m.def(
        "degree_color",
        [](int degree) {
            const tcolor c = degree_color(degree);
            return py::make_tuple(c.red, c.green, c.blue);
        },
        py::arg("degree"), "The (red, green, blue) colour, 0 to 255, of the boxes of a degree.");
}

} // namespace

} // namespace vantrelo

PYBIND11_MODULE(_vantrelo, m) {
    using namespace vantrelo;
    m.doc() = "The headless core of Vantrelo; use the vantrelo package.";
    bind_errors(m);
    bind_colours(m);
    bind_paving(m);
    bind_explanation(m);
    m.attr("outside_domain") = outside_domain;
    // Built once at import, so all users of the module share this dict, and a change made to it
    // from Python stays.
    m.attr("examples") = example_dicts();
    m.attr("default_epsilon") = paving_epsilon;
    m.def("_eval", &enclosure, py::arg("formula"), py::arg("x"), py::arg("y"), py::arg("rigorous"));
    m.def("_derivative", &derivative_text, py::arg("formula"), py::arg("variable"));
    m.def(
        "_parse_map", [](const std::string &text) { return map_dict(parse_map(text)); },
        py::arg("text"));
    m.def(
        "_read_map", [](const std::string &path) { return map_dict(read_map_file(path)); },
        py::arg("path"));
}
