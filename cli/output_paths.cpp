/*
 * Refuses output paths that clash or cannot be used, comparing them by the file they lead to and
 * not by spelling. A list of claimed files starts with the LaTeX files and grows by each path
 * accepted, so a path is compared with those before it. The first problem found ends the check
 * with a usage_error, which run_cli turns into exit_usage.
 */
#include "cli/output_paths.h"

#include "paving/run_driver.h"
#include "paving/staged_file.h"

#include <vector>

namespace vantrelo {

namespace {

struct named_output {
    std::string name;
    output_target target;
};

// Follows links, so a link to a folder passes. The error_code overload keeps a failed lookup from
// throwing; the type returned decides alone.
void check_latex_folder(const std::filesystem::path &folder) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    const std::string named = "--latex-dir " + folder.string();
    if (!std::filesystem::exists(status)) {
        throw usage_error(named + ": no such folder");
    }
    if (!std::filesystem::is_directory(status)) {
        throw usage_error(named + ": is not a folder");
    }
}

// The LaTeX files the run will write, which no other output may be.
std::vector<named_output> latex_outputs(const cli_options &options) {
    std::vector<named_output> outputs;
    if (!options.latex_folder) {
        return outputs;
    }
    const std::filesystem::path &folder = *options.latex_folder;
    if (folder != ".") {
        check_latex_folder(folder);
    }
    for (const char *latex : latex_file_names) {
        // For "." the bare name is kept, so a message says "a.tex" and not "./a.tex"; for "out" it
        // says "out/a.tex".
        const std::string path = folder == "." ? latex : (folder / latex).string();
        // A LaTeX name that leads nowhere is the run driver's to report; it can be no output's.
        try {
            outputs.push_back({"the LaTeX file " + path, find_output_target(path)});
        } catch (const output_path_error &) {
        }
    }
    return outputs;
}

} // namespace

void check_output_paths(const cli_options &options) {
    const std::pair<const char *, const std::string *> asked[] = {
        {"--boxes", &options.boxes_file},
        {"--png", &options.png_file},
        {"--image-png", &options.image_png_file},
        {"--svg", &options.svg_file},
        {"--pdf", &options.pdf_file},
        {"--image-svg", &options.image_svg_file},
        {"--image-pdf", &options.image_pdf_file},
        {"--summary-json", &options.summary_json_file}};
    std::vector<named_output> seen = latex_outputs(options);
    for (const auto &[option, path] : asked) {
        // Neither an empty path, which stage() too takes for no output, nor "-" is looked up or
        // claimed.
        if (path->empty() || *path == "-") {
            continue;
        }
        const std::string named = std::string(option) + " " + *path;
        output_target target;
        try {
            target = find_output_target(*path);
        } catch (const output_path_error &e) {
            throw usage_error(named + ": " + e.what());
        }
        if (target.what == output_target::kind::directory) {
            throw usage_error(named + ": is a folder, not a file");
        }
        for (const named_output &other : seen) {
            // With --png a and --svg a, the later entry of the table is blamed: "--svg a: the same
            // file as --png a".
            if (other.target.same_as == target.same_as &&
                target.what != output_target::kind::character_device) {
                throw usage_error(named + ": the same file as " + other.name);
            }
        }
        seen.push_back({named, target});
    }
}

} // namespace vantrelo
