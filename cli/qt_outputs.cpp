#include "cli/qt_outputs.h"

#include "cli/explain_json.h"
#include "paving/run_error.h"

#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include <dlfcn.h>
#include <sys/stat.h>

namespace vantrelo {

namespace {

namespace fs = std::filesystem;

fs::path program_file() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program;
}

// Where the module may be, by the program's own file (never by anything the user sets): beside it
// in a build tree, in the library folder under the installation's prefix once installed.
std::vector<fs::path> module_places(const fs::path &program) {
    if (program.empty())
        return {};
    const fs::path folder = program.parent_path();
    return {folder / qt_outputs_file,
            (folder / VANTRELO_QT_MODULE_FROM_BINDIR / qt_outputs_file).lexically_normal()};
}

// Only a module that no one else could have put there: owned by root or by the program's owner,
// and writable by no one else. A program copied into a shared folder such as /tmp must not load
// what another user left beside it.
bool trusted(const fs::path &module, const fs::path &program) {
    struct stat m {};
    struct stat p {};
    if (stat(module.c_str(), &m) != 0 || stat(program.c_str(), &p) != 0)
        return false;
    return (m.st_uid == 0 || m.st_uid == p.st_uid) && (m.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

using entry_function = const qt_outputs_table *(*)();

const qt_outputs_table *table_in(void *module) {
    const auto entry = reinterpret_cast<entry_function>(dlsym(module, qt_outputs_entry));
    if (entry == nullptr)
        return nullptr;
    const qt_outputs_table *table = entry();
    if (table == nullptr || table->size != sizeof(qt_outputs_table) || table->version == nullptr ||
        std::string(table->version) != VANTRELO_VERSION) {
        return nullptr;
    }
    return table;
}

// Loads the module once; the reason it could not be loaded is told each time.
class module_loader {
  public:
    const qt_outputs_table &table() {
        std::call_once(once_, [this] { load(); });
        if (table_ == nullptr)
            throw std::runtime_error(why_);
        return *table_;
    }

  private:
    void load() {
        const fs::path program = program_file();
        const std::vector<fs::path> places = module_places(program);
        std::string tried;
        for (const fs::path &place : places) {
            if (!fs::exists(place))
                continue;
            if (!trusted(place, program)) {
                why_ =
                    place.string() + " is writable by others or owned by another user: not loaded";
                return;
            }
            void *module = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module == nullptr) {
                why_ = "cannot load " + place.string() + ": " + dlerror();
                return;
            }
            table_ = table_in(module);
            if (table_ == nullptr) {
                why_ = place.string() + " is not the Qt module of vantrelo-cli " VANTRELO_VERSION;
                dlclose(module);
            }
            return;
        }
        for (const fs::path &place : places)
            tried += (tried.empty() ? "" : " or ") + place.string();
        why_ = std::string("cannot find ") + qt_outputs_file +
               ", which writes pictures, figures and JSON documents" +
               (tried.empty() ? std::string() : " (looked for " + tried + ")");
    }

    std::once_flag once_;
    const qt_outputs_table *table_ = nullptr;
    std::string why_;
};

const qt_outputs_table &module_table() {
    static module_loader loader;
    return loader.table();
}

std::string unwrapped(qt_output output) {
    switch (output.outcome) {
    case qt_output::status::done:
        return std::move(output.text);
    case qt_output::status::refused:
        throw run_error(output.text);
    case qt_output::status::unexplained:
        throw point_unexplained(output.text);
    case qt_output::status::failed:
        break;
    }
    throw std::runtime_error(output.text);
}

} // namespace

void load_qt_outputs_for(const cli_options &o) {
    const bool asked = !o.png_file.empty() || !o.image_png_file.empty() || !o.svg_file.empty() ||
                       !o.pdf_file.empty() || !o.image_svg_file.empty() ||
                       !o.image_pdf_file.empty() || !o.summary_json_file.empty() ||
                       o.explain_point.has_value();
    if (asked)
        module_table();
}

std::string png_bytes(const raster_canvas &picture) {
    return unwrapped(module_table().png(picture));
}

std::string figure_bytes(const figure &f, figure_format format) {
    return unwrapped(module_table().figure_file(f, format));
}

std::string summary_json_text(const cli_options &options, const run_record &record) {
    return unwrapped(module_table().summary_json(options, record));
}

std::string explanation_json_text(const run_inputs &run, const std::vector<figure_box> &boxes,
                                  const std::array<double, 2> &point) {
    return unwrapped(module_table().explanation_json(run, boxes, point));
}

} // namespace vantrelo
