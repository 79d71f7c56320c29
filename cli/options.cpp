/*
 * Turns the command-line arguments into a cli_options. option_reader walks the arguments once,
 * with next_ as the cursor that the value readers advance, and stores most settings directly. The
 * example name and the overriding texts are held back until the walk ends, since an example
 * supplies just what nothing else has set. An option name passes through the record, general,
 * figure and file groups in turn, and the last one refuses what none has taken. Bad usage found on
 * the way leaves as usage_error.
 */
#include "cli/options.h"

#include "paving/example_maps.h"
#include "paving/map_file.h"
#include "paving/number_text.h"
#include "paving/run_driver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace vantrelo {

namespace {

// The texts that --f1, --f2, --x and --y override, in that order.
constexpr std::string run_texts::*overridable[6] = {&run_texts::f1,      &run_texts::f2,
                                                    &run_texts::x_lower, &run_texts::x_upper,
                                                    &run_texts::y_lower, &run_texts::y_upper};

// Reads the arguments in order; each option takes the values that follow it, whatever they
// look like, so a bound may begin with a minus sign.
class option_reader {
  public:
    // Keeps a reference, so args must outlive the reader.
    explicit option_reader(const std::vector<std::string> &args) : args_(args) {}

    cli_options read() {
        while (next_ < args_.size()) {
            // The cursor moves past the option name before the option is handled, so the value
            // readers start at what follows it.
            read_option(args_[next_++]);
        }
        // Filled after the loop, since --example may stand last and this assignment replaces all
        // the texts. With "--f1 x --example m", F1 is x and the other five texts come from m.
        options_.texts = example_edits();
        for (std::size_t k = 0; k < overrides_.size(); ++k) {
            if (overrides_[k]) {
                // Slot k belongs to overridable[k]; slot 3, say, is the upper bound of x. An
                // override that is an empty string still counts as given.
                options_.texts.*overridable[k] = *overrides_[k];
            }
        }
        // Checked after the walk, because --boxes or --eval may follow --explain.
        check_explain();
        return options_;
    }

  private:
    const std::vector<std::string> &args_;
    // Index of the next argument not yet taken. It never passes args_.size(), as the readers test
    // for missing values before they advance it.
    std::size_t next_ = 0;
    cli_options options_;
    // A later --example replaces the name, which is looked up only after the walk, so just the
    // last one given has to exist.
    std::string example_ = "start";
    // The texts given by --f1, --f2, --x, --y or --map, in the order of overridable. An empty slot
    // leaves the example's text in place.
    std::array<std::optional<std::string>, 6> overrides_;

    // The explanation takes standard output and needs a paving.
    void check_explain() const {
        if (!options_.explain_point) {
            return;
        }
        if (options_.eval_formula) {
            throw usage_error("--explain needs a run: --eval paves nothing");
        }
        // With "--boxes -" the CSV and the JSON would share one stream, and neither could be
        // parsed.
        if (options_.boxes_on_standard_output()) {
            throw usage_error("--explain takes standard output: --boxes needs a file");
        }
    }

    void read_option(const std::string &option) {
        // A group returns true once it has taken the option together with its values; false means
        // that it has read nothing and the next group may try.
        if (read_record_option(option)) {
            return;
        }
        if (option == "--help" || option == "-h") {
            // The walk goes on after --help, so a bad argument behind it still throws.
            options_.help = true;
        } else if (option == "--quiet") {
            options_.quiet = true;
        } else if (option == "--rigorous") {
            options_.rounding = rounding_mode::rigorous;
        } else if (option == "--eval") {
            options_.eval_formula = value(option);
        } else if (option == "--explain") {
            read_point(option);
        } else if (option == "--reference") {
            options_.engine = paving_engine::reference;
        } else if (option == "--threads") {
            options_.threads = thread_count(option, value(option));
        } else if (option == "--example") {
            example_ = value(option);
        } else if (option == "--f1") {
            overrides_[0] = value(option);
        } else if (option == "--f2") {
            overrides_[1] = value(option);
        } else if (option == "--x") {
            read_bounds(option, 2);
        } else if (option == "--y") {
            read_bounds(option, 4);
        } else if (option == "--epsilon") {
            options_.epsilon = positive_number(option, value(option));
        } else if (option == "--max-seconds") {
            options_.max_seconds = positive_number(option, value(option));
        } else if (option == "--max-memory") {
            options_.max_memory_bytes = megabytes(option, value(option));
        } else if (!read_figure_option(option)) {
            // Has to be the last group: it throws for a name it does not know instead of returning
            // false.
            read_file_option(option);
        }
    }

    bool read_figure_option(const std::string &option) {
        if (option == "--svg") {
            options_.svg_file = picture_file_name(option);
        } else if (option == "--pdf") {
            options_.pdf_file = picture_file_name(option);
        } else if (option == "--image-svg") {
            options_.image_svg_file = picture_file_name(option);
        } else if (option == "--image-pdf") {
            options_.image_pdf_file = picture_file_name(option);
        } else if (option == "--size") {
            read_size(option);
        } else if (option == "--equal-aspect") {
            options_.equal_aspect = true;
        } else if (option == "--annotate") {
            options_.annotate = true;
        } else if (option == "--fit-image") {
            options_.fit_image = true;
        } else {
            return false;
        }
        return true;
    }

    void read_size(const std::string &option) {
        // Both values must be present before either is taken. With 5 arguments and next_ at 4 one
        // value is left, and 6 > 5 throws.
        if (next_ + 2 > args_.size()) {
            throw usage_error(option + " needs two values, W and H");
        }
        // Separate statements fix the order in which the cursor moves: width first, then height.
        options_.figure_width = pixel_count(option, args_[next_++], min_figure_width);
        options_.figure_height = pixel_count(option, args_[next_++], min_figure_height);
    }

    // Room for the axes, the legend and the caption around a plot.
    static constexpr int min_figure_width = 320;
    static constexpr int min_figure_height = 240;
    // The upper limit is the same for width and height; only the least value differs between them.
    static constexpr int max_figure_pixels = 10000;

    // The text must be a whole number from end to end. "800px" stops from_chars before end, a
    // number too large for int sets ec, and "-5" is read but falls below least. The message names
    // both minimums whichever side was wrong.
    static int pixel_count(const std::string &option, const std::string &text, int least) {
        int count = 0;
        const char *end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, count);
        if (result.ec != std::errc() || result.ptr != end || count < least ||
            count > max_figure_pixels) {
            throw usage_error(option + " needs whole numbers of pixels, at least " +
                              std::to_string(min_figure_width) + " x " +
                              std::to_string(min_figure_height) + " and at most " +
                              std::to_string(max_figure_pixels) + ", not '" + text + "'");
        }
        return count;
    }

    void read_file_option(const std::string &option) {
        if (option == "--png") {
            options_.png_file = picture_file_name(option);
        } else if (option == "--image-png") {
            options_.image_png_file = picture_file_name(option);
        } else if (option == "--boxes") {
            // file_name and not picture_file_name, because "-" is allowed here and means standard
            // output.
            options_.boxes_file = file_name(option);
        } else if (option.starts_with("-")) {
            // A dash at the front decides just the wording: "--foo" is an unknown option, "foo" an
            // unexpected argument. A lone "-" counts as an option here.
            throw usage_error("unknown option '" + option + "'");
        } else {
            throw usage_error("unexpected argument '" + option + "'");
        }
    }

    // The options of a run's inputs from a file, its record and its LaTeX files.
    bool read_record_option(const std::string &option) {
        if (option == "--map") {
            // Applied at once, not after the walk, so that the file's values take their place in
            // command-line order.
            apply_map(file_name(option));
        } else if (option == "--summary-json") {
            options_.summary_json_file = file_name(option);
            if (options_.summary_json_file == "-") {
                throw usage_error(option + " needs a file: standard output holds the summary line");
            }
        } else if (option == "--latex-dir") {
            options_.latex_folder = value(option);
            // Tested here rather than through file_name, so that the message speaks of a folder.
            if (options_.latex_folder->empty()) {
                throw usage_error(option + " needs a folder name");
            }
        } else if (option == "--no-latex") {
            // An empty optional stands for no LaTeX files. A later --latex-dir sets a folder
            // again, so the last of the two options wins.
            options_.latex_folder.reset();
        } else if (option == "--version") {
            options_.version = true;
        } else {
            return false;
        }
        return true;
    }

    // What the file sets, as if given here by the options of the same names.
    void apply_map(const std::string &path) {
        map_file map;
        try {
            // Failures are turned into usage_error, the type that parse_options promises. A
            // map_file_error gets the path in front of its message, another runtime_error just the
            // option's name.
            map = read_map_file(path);
        } catch (const map_file_error &e) {
            throw usage_error("--map " + path + ": " + e.what());
        } catch (const std::runtime_error &e) {
            throw usage_error(std::string("--map: ") + e.what());
        }
        // Only what the file sets is copied, so an earlier --f1 survives a map without f1. The
        // values go into the same slots as the options' own, where a later option can replace
        // them.
        if (map.f1) {
            overrides_[0] = *map.f1;
        }
        if (map.f2) {
            overrides_[1] = *map.f2;
        }
        if (map.x) {
            // Bounds come in pairs: a map that sets x replaces both of its bounds.
            overrides_[2] = map.x->lower;
            overrides_[3] = map.x->upper;
        }
        if (map.y) {
            overrides_[4] = map.y->lower;
            overrides_[5] = map.y->upper;
        }
        // value_or keeps the current setting when the file has none. After "--epsilon 0.01", a map
        // with epsilon 0.1 gives 0.1, and a map without it leaves 0.01.
        options_.epsilon = map.epsilon.value_or(options_.epsilon);
        options_.rounding = map.mode.value_or(options_.rounding);
    }

    // first is the slot of the lower bound, 2 for x and 4 for y; the upper bound goes into the
    // slot after it. The texts are stored as they stand, without a test here that they are numbers
    // or in order.
    void read_bounds(const std::string &option, std::size_t first) {
        if (next_ + 2 > args_.size()) {
            throw usage_error(option + " needs two values, LO and HI");
        }
        overrides_[first] = args_[next_++];
        overrides_[first + 1] = args_[next_++];
    }

    // Each coordinate is read as a bound is.
    void read_point(const std::string &option) {
        if (next_ + 2 > args_.size()) {
            throw usage_error(option + " needs two values, X and Y");
        }
        try {
            // X is read into a local first, so the cursor stands at Y when the pair is built and
            // explain_point is set only once both have been read.
            const double x = read_bound(args_[next_++], "X of --explain");
            options_.explain_point = {{x, read_bound(args_[next_++], "Y of --explain")}};
        } catch (const run_error &e) {
            // A coordinate that is not a number is bad usage, so the run_error of read_bound is
            // passed on under the other type with its message unchanged.
            throw usage_error(e.what());
        }
    }

    // Takes the next argument whatever it looks like: "--png --quiet" names a picture file
    // "--quiet" and does not make the run quiet. Only the end of the arguments counts as a missing
    // value.
    std::string value(const std::string &option) {
        if (next_ == args_.size()) {
            throw usage_error(option + " needs a value");
        }
        return args_[next_++];
    }

    std::string file_name(const std::string &option) {
        std::string name = value(option);
        // An empty name is refused because in cli_options it means that no such file is wanted,
        // and the option would be dropped silently.
        if (name.empty()) {
            throw usage_error(option + " needs a file name");
        }
        return name;
    }

    // Standard output takes the boxes file alone: it holds text.
    std::string picture_file_name(const std::string &option) {
        std::string name = file_name(option);
        if (name == "-") {
            throw usage_error(option + " needs a file: a picture does not go to standard output");
        }
        return name;
    }

    static double positive_number(const std::string &option, const std::string &text) {
        double number = 0;
        const char *end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, number);
        // from_chars also accepts "inf" and "nan", hence isfinite; a NaN would pass the test
        // number <= 0, as comparisons with it are false. Zero is refused too, since a time limit
        // of 0 stands for no limit in cli_options.
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(number) ||
            number <= 0) {
            throw usage_error(option + " needs a positive number, not '" + text + "'");
        }
        return number;
    }

    static std::size_t megabytes(const std::string &option, const std::string &text) {
        constexpr double bytes_per_megabyte = 1024.0 * 1024.0;
        const double megabytes = positive_number(option, text);
        // The limit is 2^43 megabytes * 2^20 bytes = 2^63 bytes. It has to be tested before the
        // cast, because converting a double that does not fit the integer type is undefined.
        if (megabytes * bytes_per_megabyte >= 0x1p63) {
            throw usage_error(option + " needs a number of megabytes below 2^43, not '" + text +
                              "'");
        }
        // At least one byte, since 0 would select the engine's default bound: 1e-7 megabytes is
        // about 0.1 byte, which the cast alone would cut to 0.
        return static_cast<std::size_t>(std::max(1.0, megabytes * bytes_per_megabyte));
    }

    static unsigned thread_count(const std::string &option, const std::string &text) {
        unsigned count = 0;
        const char *end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, count);
        // Zero is refused although cli_options uses it for one thread per core; that choice is
        // made by leaving the option out. As count is unsigned, from_chars takes no minus sign, so
        // "-1" fails and does not wrap round.
        if (result.ec != std::errc() || result.ptr != end || count == 0 || count > 256) {
            throw usage_error(option + " needs a number of threads from 1 to 256, not '" + text +
                              "'");
        }
        return count;
    }

    // No user locale on the command line: the point is the decimal separator.
    run_texts example_edits() const {
        // Looked up even when all six texts are overridden, so an unknown example name is an error
        // in any case.
        const example_map *found = find_example(example_);
        if (found == nullptr) {
            throw usage_error("unknown example '" + example_ + "' (start, m or ribbon)");
        }
        // The example's numbers become text here, because the inputs are kept as text until they
        // are read as bounds.
        return example_texts(*found, [](double value) { return float_to_str(value); });
    }
};

} // namespace

// The text is one raw string, so its line breaks and spacing are kept exactly. It repeats values
// that the code holds elsewhere, such as the least figure size of 320 by 240, and both places have
// to change together.
const char *const usage_text =
    R"(Usage: vantrelo-cli [OPTION]...
Paves a domain of the plane and colours each box by the injectivity degree of f = (F1, F2).
Writes f1.tex, f2.tex and the four derivative documents into the working directory (or the
folder of --latex-dir), and one summary line on standard output: the boxes of each colour
with their share of the domain's area, all the boxes and the time.

  --example NAME   start (the default), m or ribbon: fills the formulas and the bounds
  --map FILE       read f1, f2, x, y, epsilon and mode from a map file (key = value
                   lines, docs/map-files.md). --example fills the inputs first,
                   wherever it stands; --map, --f1, --f2, --x, --y, --epsilon and
                   --rigorous then apply in command-line order: an option after
                   --map overrides the file, one before it is overridden by it
  --f1 TEXT        formula F1(x, y)
  --f2 TEXT        formula F2(x, y)
  --x LO HI        bounds of [x], each a whole number text ("." decimal point)
  --y LO HI        bounds of [y]
  --epsilon E      boxes no wider than E are drawn undecided (default 0.001)
  --png FILE       save the domain picture (497 x 361) as PNG
  --image-png FILE save the image plane (337 x 265) as PNG: the image enclosure of
                   every drawn box under f, in the box's colour
  --svg FILE       save the domain paving as an SVG figure: one rectangle per box,
                   axes with ticks, a legend of the colours drawn and a caption
                   with F1, F2, the domain, epsilon and the rounding
  --pdf FILE       the same figure as a PDF page of the figure's size
  --image-svg FILE the image plane as an SVG figure
  --image-pdf FILE the image plane as a PDF figure
  --size W H       figure size in pixels (default 800 600; at least 320 240);
                   a PDF page has one point per pixel
  --equal-aspect   one unit is as long on both axes of a figure
  --annotate       --png and --image-png write figures of the figure size, with
                   axes, legend and caption, instead of the window's pictures
  --fit-image      the image plane shows the hull of the drawn boxes' images
                   (unbounded ones left out) instead of [-6, 6] x [-4, 4]
  --boxes FILE     write every drawn box as CSV: x_lo,x_hi,y_lo,y_hi,degree
                   (degree 1 to 4, 0 for undecided); '-' for standard output,
                   which then holds the CSV alone (the summary goes to standard error)
  --summary-json FILE  write the run's record as JSON: the inputs, the version,
                   the boxes and area of each colour, the time and the outcome
                   (done, stopped, time limit, memory limit or failed); written
                   also when the run fails or stops early
  --latex-dir DIR  write the LaTeX files into the folder DIR, which must exist
  --no-latex       write no LaTeX file
  --rigorous       round every enclosure outward, so that each box's colour is
                   proven to the last bit; boxes where F1 or F2 is nowhere
                   defined are drawn light grey
  --eval TEXT      print the enclosure of formula TEXT over [x] x [y] as "LO HI"
                   (or "empty") and pave nothing; a bound pair may be one point
  --explain X Y    print, instead of the summary line, why the drawn box that holds
                   the point (X, Y) has its colour, as JSON: the box, its degree and
                   colour, its image enclosure, whether the test's search stopped
                   early, and each cluster of candidate preimages with the step
                   that decided its proof ("proven", "jacobian not regular",
                   "newton image not inside", ...); printed also with --quiet.
                   A point outside the domain or on no drawn box fails the run
  --reference      pave with the reference engine: one box at a time, every
                   enclosure computed anew (the same boxes, slower)
  --threads N      threads of the default engine (default: one per core)
  --max-seconds S  stop the run after S seconds (it fails, writing no boxes file
                   and no picture: only the record of --summary-json)
  --max-memory MB  bound the memory of the work list and the kept tree (default:
                   half the memory, at most 4 GB); a run that would pass it fails
  --quiet          no progress and no summary
  --help           show this help
  --version        print the program's name and version

Exit status: 0 done, 1 the run failed (bad formula or bound, arithmetic fault, file
error; a LaTeX file that cannot be written is named and the run goes on), 2 bad usage
(a map file that cannot be read; output paths are checked before the run: no folder, no
missing folder, no file for two outputs), 130 interrupted (nothing but the LaTeX files and
the record written); a third signal ends the run at once with 130 for SIGINT, 143 for
SIGTERM.
)";

// The reader is a temporary that lives until the end of this expression, while read returns the
// options by value, so nothing in the result refers to args.
cli_options parse_options(const std::vector<std::string> &args) {
    return option_reader(args).read();
}

} // namespace vantrelo
