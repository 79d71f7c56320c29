// The figures of vantrelo-cli: its options, and the files of the built executable read back, SVG
// as XML, PDF through poppler's tools, PNG with QImage.
#include "cli/options.h"
#include "paving/figure.h"
#include "paving/pave_options.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QXmlStreamReader>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace vantrelo {

namespace {

// The status stays -1 unless the program ran and exited normally, so a failed start or a crash
// can't pass for exit code 0 in the assertions.
struct tool_result {
    int status = -1;
    std::string out, err;
};

// Runs a program to its end with the temporary folder as working directory, so relative names such
// as "d.svg" in the arguments land there and two tests never share output files.
tool_result run_tool(const std::string &program, const std::vector<std::string> &args,
                     const temp_dir &work) {
    // The arguments go to the process one by one without a shell, so formulas such as
    // "x-y*(x*cos(x)+sin(x))" need no quoting.
    QStringList arguments;
    for (const std::string &arg : args)
        arguments << QString::fromStdString(arg);
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(work.path().string()));
    process.start(QString::fromStdString(program), arguments);
    tool_result result;
    // With -1 the wait has no time limit. It gives false when the program could not be started,
    // and a crash shows in the exit status; both leave the result at -1 with empty texts.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

// "--quiet" is appended last, so the arguments must end with a complete option: a trailing option
// that still lacks a value would take "--quiet" as that value.
tool_result run_cli(const temp_dir &work, std::vector<std::string> args) {
    args.push_back("--quiet");
    return run_tool(VANTRELO_CLI, args, work);
}

// Asks the shell whether the name resolves to a command. The redirections keep the answer out of
// the test log, and only the exit status 0 counts as found.
bool have_tool(const char *name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Binary mode keeps the bytes as they are, which a byte-for-byte comparison of two pictures needs.
// A file that can't be opened gives an empty text, so two missing files would compare equal;
// callers need another check that the file exists.
std::string content_of(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads back the CSV that --boxes wrote in the same run, which the tests take as the reference for
// what a figure should hold. A missing file gives no boxes.
std::vector<figure_box> boxes_of(const std::string &csv_path) {
    std::ifstream in(csv_path);
    std::string row;
    // The first row holds the column names and is dropped.
    std::getline(in, row);
    std::vector<figure_box> boxes;
    while (std::getline(in, row)) {
        figure_box b;
        char comma = 0;
        std::istringstream fields(row);
        // The columns come as x_lo, x_hi, y_lo, y_hi, degree: the row "-4,-3.5,0,0.1,1" gives the
        // area [-4, -3.5] x [0, 0.1] with degree 1. The separators are read into one variable and
        // not checked.
        fields >> b.area.x_lo >> comma >> b.area.x_hi >> comma >> b.area.y_lo >> comma >>
            b.area.y_hi >> comma >> b.degree;
        boxes.push_back(b);
    }
    return boxes;
}

// Counts the boxes of each degree. A degree without boxes has no entry, so a caller looping over
// the map meets only the colours that were drawn.
std::map<int, long> per_degree(const std::vector<figure_box> &boxes) {
    std::map<int, long> counts;
    for (const figure_box &b : boxes)
        ++counts[b.degree];
    return counts;
}

// qRgb sets alpha to 255, so the result equals the colours QColor::rgb gives for opaque SVG fills,
// and the two can serve as keys of the same map.
QRgb rgb_of(tcolor c) { return qRgb(c.red, c.green, c.blue); }

// What an SVG figure holds: its rectangles per fill colour, and its texts.
struct svg_content {
    // The key is the fill in force at the rectangle; 0, which is transparent and so differs from
    // opaque black, collects rectangles with no fill on any group around them.
    std::map<QRgb, long> rects;
    std::vector<std::string> texts;
    bool well_formed = false;
};

// QSvgGenerator sets the fill on the group around each run of shapes with the same brush.
svg_content read_svg(const std::string &path) {
    QFile file(QString::fromStdString(path));
    svg_content content;
    if (!file.open(QIODevice::ReadOnly))
        return content;
    QXmlStreamReader xml(&file);
    // A stack with one entry per open group; its top is the fill that applies to the shapes being
    // read.
    std::vector<QRgb> fills;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"g") {
            const auto fill = xml.attributes().value("fill");
            // A group with no fill, or with "none", repeats the fill of the group around it, or 0
            // at the outermost level. Something is pushed in either case, so that the pop at the
            // group's end always matches. For example, a plain group inside a red one pushes red
            // again.
            fills.push_back(fill.isEmpty() || fill == u"none" ? (fills.empty() ? 0 : fills.back())
                                                              : QColor(fill.toString()).rgb());
        } else if (xml.isEndElement() && xml.name() == u"g") {
            fills.pop_back();
        } else if (xml.isStartElement() && xml.name() == u"rect") {
            ++content.rects[fills.empty() ? 0 : fills.back()];
        } else if (xml.isStartElement() && xml.name() == u"text") {
            // readElementText also consumes the closing tag. An element nested in the text raises
            // a reader error, which then shows as not well formed.
            content.texts.push_back(xml.readElementText().toStdString());
        }
    }
    // The loop also ends at the first XML error, since atEnd is then true. Only hasError tells a
    // complete file from a broken one, whose counts stop at the error.
    content.well_formed = !xml.hasError();
    return content;
}

// The sum includes the page and the legend swatches, so callers must allow for them when they
// compare it with a number of boxes.
long rect_count(const svg_content &svg) {
    long total = 0;
    for (const auto &[fill, count] : svg.rects)
        total += count;
    return total;
}

// The whole text must match: looking for "4" is not satisfied by "-4" or by a caption that
// contains a 4.
bool has_text(const svg_content &svg, const std::string &text) {
    return std::find(svg.texts.begin(), svg.texts.end(), text) != svg.texts.end();
}

// What pdfinfo prints after a field's name, without the blanks that align it.
std::string info_field(const std::string &info, const std::string &name) {
    // For the line "Pages:     1" and the name "Pages:", the search for a non-blank starts at
    // index 6, just past the name, and the result is "1". A field that is found must have a value,
    // because substr throws if only blanks follow. An absent field gives an empty text.
    std::istringstream lines(info);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(name))
            return line.substr(line.find_first_not_of(' ', name.size()));
    }
    return "";
}

// Sets the domain and size and leaves the other members at their defaults. It must describe the
// same figure as the arguments given to the program, or the layout computed here won't match the
// picture.
figure_setup setup_over(world_rect domain, int width = default_figure_width,
                        int height = default_figure_height) {
    figure_setup setup;
    setup.domain = domain;
    setup.width = width;
    setup.height = height;
    return setup;
}

// The figure the command line drew, laid out again from its boxes: where each box landed.
figure_layout layout_of(const std::vector<figure_box> &boxes, const figure_setup &setup) {
    return lay_out(domain_figure(boxes, setup));
}

// Compares channel by channel and ignores alpha. A difference of 47 in a channel still passes and
// 48 does not, so the colour need not be exact but a clearly different one is refused.
bool close_to(QRgb pixel, QRgb expected) {
    return std::abs(qRed(pixel) - qRed(expected)) < 48 &&
           std::abs(qGreen(pixel) - qGreen(expected)) < 48 &&
           std::abs(qBlue(pixel) - qBlue(expected)) < 48;
}

// The centre of the largest box of each expected degree shows that degree's colour; boxes a few
// pixels wide (the undecided ones along the borders) are not sampled.
void check_colours_in_place(const QImage &picture, const std::vector<figure_box> &boxes,
                            const figure_setup &setup, const std::set<int> &degrees) {
    const figure_layout layout = layout_of(boxes, setup);
    // Holds the largest sampled area per degree, in pixels of the laid-out figure.
    std::map<int, pixel_rect> largest;
    for (const figure_box &b : boxes) {
        // A box may have no pixel area in this layout, hence the optional; such a box is passed
        // over.
        const std::optional<pixel_rect> area = pixel_area(layout, b.area);
        const auto found = largest.find(b.degree);
        if (area && area->width >= 4 && area->height >= 4 &&
            (found == largest.end() ||
             area->width * area->height > found->second.width * found->second.height))
            largest[b.degree] = *area;
    }
    for (int degree : degrees) {
        SCOPED_TRACE(legend_text(degree));
        // A degree whose boxes are all too small to sample fails here. Without this check the
        // lookup below would insert a default rectangle and sample a meaningless pixel. The
        // assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(largest.count(degree), 1u);
        const pixel_rect &area = largest[degree];
        // The centre is cut down to a whole pixel: left 100 and width 9 give 104.5, so column 104.
        // With at least 4 pixels each way the sample stays clear of the box's own edges.
        const int x = static_cast<int>(area.left + area.width / 2);
        const int y = static_cast<int>(area.top + area.height / 2);
        EXPECT_TRUE(close_to(picture.pixel(x, y), rgb_of(degree_color(degree))))
            << std::hex << picture.pixel(x, y) << " at " << std::dec << x << ", " << y;
    }
}

// Alpha is forced to 255 before the comparison, so a pixel counts by its red, green and blue
// alone.
long non_white_pixels(const QImage &picture) {
    long count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += (picture.pixel(x, y) | 0xFF000000u) != qRgb(255, 255, 255);
    return count;
}

// The area should lie within the picture: QImage::copy fills whatever lies beyond it with zeros,
// which may count as non-white and inflate the result.
long non_white_pixels_in(const QImage &picture, const QRect &area) {
    return non_white_pixels(picture.copy(area));
}

// These must equal the domains of the examples "m" and "ribbon" that the program is run with,
// since the layouts are recomputed from them to find where the boxes were drawn.
constexpr world_rect m_domain{-4, 4, 0, 0.2};
constexpr world_rect ribbon_domain{-1, 4, 0, 0.1};

TEST(figure_options, are_read_in_their_own_block) {
    const cli_options plain = parse_options({});
    // The joined text is empty only if none of the four names is set, so one comparison covers
    // them.
    EXPECT_EQ(plain.svg_file + plain.pdf_file + plain.image_svg_file + plain.image_pdf_file, "");
    EXPECT_EQ(plain.figure_width, 800);
    EXPECT_EQ(plain.figure_height, 600);
    EXPECT_FALSE(plain.equal_aspect || plain.annotate || plain.fit_image);
    // Sets each figure option in one command line, with --size taking two values in the middle;
    // the checks below show that the options after it are still read as options.
    const cli_options all = parse_options({"--svg", "d.svg", "--pdf", "d.pdf", "--image-svg",
                                           "i.svg", "--image-pdf", "i.pdf", "--size", "1024", "320",
                                           "--equal-aspect", "--annotate", "--fit-image"});
    EXPECT_EQ(all.svg_file, "d.svg");
    EXPECT_EQ(all.pdf_file, "d.pdf");
    EXPECT_EQ(all.image_svg_file, "i.svg");
    EXPECT_EQ(all.image_pdf_file, "i.pdf");
    EXPECT_EQ(all.figure_width, 1024);
    EXPECT_EQ(all.figure_height, 320);
    EXPECT_TRUE(all.equal_aspect && all.annotate && all.fit_image);
}

TEST(figure_options, bad_figure_options_are_refused) {
    const std::string sizes = "at least 320 x 240 and at most 10000";
    // The sizes sit just outside the limits, 319 under 320, 239 under 240 and 10001 over 10000,
    // each beside a valid partner. The message must quote the offending value, not simply the
    // first one.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--size", "800"}, "--size needs two values, W and H"},
        {{"--size", "319", "600"},
         "--size needs whole numbers of pixels, " + sizes + ", not '319'"},
        {{"--size", "800", "239"},
         "--size needs whole numbers of pixels, " + sizes + ", not '239'"},
        {{"--size", "800.5", "600"},
         "--size needs whole numbers of pixels, " + sizes + ", not '800.5'"},
        {{"--size", "10001", "600"},
         "--size needs whole numbers of pixels, " + sizes + ", not '10001'"},
        {{"--svg", "-"}, "--svg needs a file: a picture does not go to standard output"},
        {{"--image-pdf", ""}, "--image-pdf needs a file name"},
        {{"--pdf"}, "--pdf needs a value"},
    };
    for (const auto &[args, message] : cases) {
        SCOPED_TRACE(message);
        try {
            parse_options(args);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const usage_error &e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(figure_files, share_no_file_with_another_output) {
    const temp_dir work;
    // "p" and "./p" must be recognised as one file although the texts differ. The third case names
    // one output only: it clashes with the LaTeX file that a run writes to the current folder when
    // no LaTeX option is given.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--svg", "a", "--pdf", "a"}, "--pdf a: the same file as --svg a"},
        {{"--png", "p", "--image-svg", "./p"}, "--image-svg ./p: the same file as --png p"},
        {{"--image-pdf", "f1.tex"}, "--image-pdf f1.tex: the same file as the LaTeX file f1.tex"},
        {{"--svg", "."}, "--svg .: is a folder, not a file"},
    };
    for (const auto &[args, message] : cases) {
        SCOPED_TRACE(message);
        const tool_result run = run_cli(work, args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // An empty folder shows that the refusal came before any output was written. It also lets
        // the cases share one folder, as no case leaves anything behind for the next.
        EXPECT_TRUE(work.names().empty());
    }
}

// One rectangle per drawn box in the box's colour, one per legend swatch, and the white page.
TEST(svg_figure, holds_one_rectangle_per_drawn_box_with_axes_legend_and_caption) {
    struct svg_case {
        std::vector<std::string> args;
        std::vector<std::string> texts;
        std::vector<std::string> absent;
    };
    // The texts cover tick labels, legend entries and caption lines, and they are compared whole.
    // The texts that must be absent are legend entries for kinds of boxes the paving doesn't have.
    const svg_case cases[] = {
        {{"--example", "m", "--epsilon", "0.01"},
         {"-4", "0", "4", "0.00", "0.20", "The domain of 1-injectivity degree",
          "The indeterminate domain", "F1 = x-y*(x*cos(x)+sin(x)),   F2 = x*sin(x)+y"},
         {"The domain of 2-injectivity degree", "Outside the domain of f"}},
        {{"--example", "ribbon", "--epsilon", "0.01", "--equal-aspect", "--size", "640", "480"},
         {"The domain of 1-injectivity degree", "The domain of 2-injectivity degree", "-1", "4"},
         {"Outside the domain of f"}},
        {{"--f1", "ln(x)", "--f2", "y", "--x", "-1", "1", "--y", "0", "1", "--rigorous"},
         {"Outside the domain of f", "Domain [x] = [-1, 1], [y] = [0, 1];   epsilon = 0.001;   "
                                     "rounding rigorous (outward)"},
         {}},
    };
    for (const svg_case &c : cases) {
        SCOPED_TRACE(c.args[1]);
        const temp_dir work;
        std::vector<std::string> args = c.args;
        // The boxes and the figure come from the same run, so the CSV states exactly what the SVG
        // has to show.
        args.insert(args.end(), {"--boxes", "b.csv", "--svg", "d.svg"});
        const tool_result run = run_cli(work, args);
        ASSERT_EQ(run.status, 0) << run.err;
        const svg_content svg = read_svg(work.file("d.svg"));
        EXPECT_TRUE(svg.well_formed);
        const std::map<int, long> drawn = per_degree(boxes_of(work.file("b.csv")));
        // Starts with the white page and adds one swatch per degree to its boxes: 40 boxes of
        // degree 1 make 41 rectangles of that colour. Adding rather than assigning keeps the count
        // right should two degrees share a colour.
        std::map<QRgb, long> expected{{qRgb(255, 255, 255), 1}};
        for (const auto &[degree, count] : drawn)
            expected[rgb_of(degree_color(degree))] += count + 1;
        // The whole maps are compared, so a rectangle in an unexpected colour, or one without a
        // fill, fails the test too.
        EXPECT_EQ(svg.rects, expected);
        for (const std::string &text : c.texts)
            EXPECT_TRUE(has_text(svg, text)) << text;
        for (const std::string &text : c.absent)
            EXPECT_FALSE(has_text(svg, text)) << text;
    }
}

TEST(pdf_figure, is_a_page_of_the_figure_size_with_the_colours_in_place) {
    if (!have_tool("pdfinfo") || !have_tool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils (pdfinfo, pdftoppm) is not installed";
    struct pdf_case {
        std::vector<std::string> args;
        // Repeats the size and aspect given in the arguments, because the layout is computed from
        // this and not from the PDF. Change the two together.
        figure_setup setup;
        std::set<int> degrees;
    };
    const pdf_case cases[] = {
        {{"--example", "ribbon", "--epsilon", "0.01", "--size", "1400", "600"},
         setup_over(ribbon_domain, 1400, 600),
         {1, 2}},
        {{"--example", "m", "--epsilon", "0.01", "--size", "1000", "500", "--equal-aspect"},
         [] {
             figure_setup s = setup_over(m_domain, 1000, 500);
             s.equal_aspect = true;
             return s;
         }(),
         {1}},
    };
    for (const pdf_case &c : cases) {
        SCOPED_TRACE(c.args[1]);
        const temp_dir work;
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--boxes", "b.csv", "--pdf", "d.pdf"});
        ASSERT_EQ(run_cli(work, args).status, 0);
        const tool_result info = run_tool("pdfinfo", {"d.pdf"}, work);
        ASSERT_EQ(info.status, 0) << info.err;
        EXPECT_EQ(info_field(info.out, "Pages:"), "1");
        // One figure pixel is one PDF point, so a size of 1400 by 600 must read "1400 x 600 pts".
        EXPECT_EQ(info_field(info.out, "Page size:"),
                  std::to_string(c.setup.width) + " x " + std::to_string(c.setup.height) + " pts");
        // At 72 dots per inch one point becomes one pixel, so the rendered page has the figure's
        // size and the layout's coordinates apply unscaled. With -singlefile the output is
        // "page.png", without a page number in its name.
        ASSERT_EQ(
            run_tool("pdftoppm", {"-png", "-r", "72", "-singlefile", "d.pdf", "page"}, work).status,
            0);
        const QImage page(QString::fromStdString(work.file("page.png")));
        ASSERT_EQ(page.size(), QSize(c.setup.width, c.setup.height));
        check_colours_in_place(page, boxes_of(work.file("b.csv")), c.setup, c.degrees);
    }
}

TEST(png_figure, without_annotate_is_the_windows_picture_whatever_the_figure_options) {
    const temp_dir work;
    ASSERT_EQ(run_cli(work, {"--example", "m", "--epsilon", "0.01", "--png", "plain.png"}).status,
              0);
    // Asks for the same paving with the figure options and two more pictures, but without
    // --annotate; none of this may change the --png file.
    ASSERT_EQ(run_cli(work, {"--example", "m", "--epsilon", "0.01", "--png", "with.png", "--svg",
                             "d.svg", "--image-png", "i.png", "--size", "900", "700",
                             "--equal-aspect", "--fit-image"})
                  .status,
              0);
    // Compares the bytes, not just the pixels. The size check after it also catches the case where
    // neither file was written, in which both contents would be empty.
    EXPECT_EQ(content_of(work.file("with.png")), content_of(work.file("plain.png")));
    EXPECT_EQ(QImage(QString::fromStdString(work.file("plain.png"))).size(), QSize(497, 361));
}

TEST(png_figure, with_annotate_has_axes_legend_and_caption_at_the_figure_size) {
    const temp_dir work;
    ASSERT_EQ(run_cli(work, {"--example", "ribbon", "--epsilon", "0.01", "--boxes", "b.csv",
                             "--png", "d.png", "--annotate", "--size", "1400", "560"})
                  .status,
              0);
    const QImage picture(QString::fromStdString(work.file("d.png")));
    ASSERT_EQ(picture.size(), QSize(1400, 560));
    const std::vector<figure_box> boxes = boxes_of(work.file("b.csv"));
    const figure_setup setup = setup_over(ribbon_domain, 1400, 560);
    check_colours_in_place(picture, boxes, setup, {1, 2});
    // Laid out from the CSV's boxes as well as the setup, to learn where the plot and the caption
    // should stand in the picture.
    const figure_layout layout = layout_of(boxes, setup);
    const int plot_left = static_cast<int>(layout.plot.left);
    const int plot_bottom = static_cast<int>(layout.plot.top + layout.plot.height);
    // The y tick labels left of the plot; below it the x labels, the legend and the caption.
    EXPECT_GT(non_white_pixels_in(picture, QRect(0, 0, plot_left - 6, plot_bottom)), 50);
    // A band over the full width, three text lines high, that starts at the first caption line.
    EXPECT_GT(non_white_pixels_in(picture, QRect(0, static_cast<int>(layout.caption[0].top), 1400,
                                                 static_cast<int>(3 * figure_line_height))),
              200);
}

// A paving covers its domain: boxes narrower than a pixel still colour the pixels they touch, as
// in the window's pictures, so the plot shows no white hole.
TEST(png_figure, with_annotate_leaves_no_white_pixel_in_the_plot) {
    const temp_dir work;
    ASSERT_EQ(run_cli(work, {"--example", "m", "--epsilon", "0.004", "--boxes", "b.csv", "--png",
                             "d.png", "--annotate", "--size", "800", "500"})
                  .status,
              0);
    const QImage picture(QString::fromStdString(work.file("d.png")));
    const figure_layout layout =
        layout_of(boxes_of(work.file("b.csv")), setup_over(m_domain, 800, 500));
    // Inside the frame, whose 1-pixel line is drawn over the boxes' edges.
    const QRect inside(
        static_cast<int>(layout.plot.left) + 1, static_cast<int>(layout.plot.top) + 1,
        static_cast<int>(layout.plot.width) - 2, static_cast<int>(layout.plot.height) - 2);
    const QImage plot = picture.copy(inside);
    // The counts must be equal, so one white pixel is enough to fail. Widening to long comes
    // before the multiplication.
    EXPECT_EQ(non_white_pixels(plot), static_cast<long>(plot.width()) * plot.height());
}

TEST(image_figure, png_draws_the_image_of_the_paving_larger_in_the_fitted_plane) {
    const temp_dir work;
    // Both runs share these arguments and differ only in --fit-image, so a difference between the
    // pictures comes from the plane alone.
    const std::vector<std::string> run{"--example", "m", "--epsilon", "0.02"};
    std::vector<std::string> fixed = run, fitted = run;
    fixed.insert(fixed.end(), {"--image-png", "fixed.png"});
    fitted.insert(fitted.end(), {"--image-png", "fitted.png", "--fit-image"});
    ASSERT_EQ(run_cli(work, fixed).status, 0);
    ASSERT_EQ(run_cli(work, fitted).status, 0);
    const QImage fixed_png(QString::fromStdString(work.file("fixed.png")));
    const QImage fitted_png(QString::fromStdString(work.file("fitted.png")));
    // Fitting changes the part of the plane that is shown, not the size of the picture, so the
    // pixel counts below can be compared directly.
    ASSERT_EQ(fixed_png.size(), QSize(337, 265));
    ASSERT_EQ(fitted_png.size(), QSize(337, 265));
    // [-4.6, 4.6] x [-3, 2] or so, in [-6, 6] x [-4, 4]: fitted, about twice the area.
    EXPECT_GT(non_white_pixels(fixed_png), 2000);
    // Asks for more than one and a half times the pixels: 4000 in the fixed picture would require
    // over 6000 in the fitted one.
    EXPECT_GT(non_white_pixels(fitted_png), 3 * non_white_pixels(fixed_png) / 2);
    // The band's middle, (0, 0.1) in the plane, falls on column 168 and row 129.
    EXPECT_EQ(fixed_png.pixel(168, 129) | 0xFF000000u, rgb_of(clRed));
}

// 10*x sends most of the M function's image past the default plane's x range of [-6, 6].
TEST(image_figure, svg_holds_the_images_in_the_plane_and_all_of_them_fitted) {
    const temp_dir work;
    // The --f1 after the example replaces its first formula only; the second formula and the
    // domain remain those of "m".
    const std::vector<std::string> run{"--example", "m",    "--f1",    "10*x",
                                       "--epsilon", "0.02", "--boxes", "b.csv"};
    std::vector<std::string> fixed = run, fitted = run;
    fixed.insert(fixed.end(), {"--image-svg", "fixed.svg"});
    fitted.insert(fitted.end(), {"--image-svg", "fitted.svg", "--fit-image"});
    ASSERT_EQ(run_cli(work, fixed).status, 0);
    ASSERT_EQ(run_cli(work, fitted).status, 0);
    // Both runs write b.csv, the second over the first. Their paving arguments are the same, so
    // this one count serves for both figures.
    const long boxes = static_cast<long>(boxes_of(work.file("b.csv")).size());
    const svg_content fitted_svg = read_svg(work.file("fitted.svg"));
    const svg_content fixed_svg = read_svg(work.file("fixed.svg"));
    // The page and a swatch for each colour: one rectangle of each fill besides the boxes.
    const long page_and_swatches = static_cast<long>(fitted_svg.rects.size());
    // Fitted, no box is left out: 100 boxes with page white and two degree colours give 103
    // rectangles.
    EXPECT_EQ(rect_count(fitted_svg), boxes + page_and_swatches);
    EXPECT_GT(rect_count(fixed_svg), page_and_swatches);
    // F1 = 10*x maps [-4, 4] to [-40, 40], and only x in [-0.6, 0.6] lands within [-6, 6]. That is
    // 15% of the domain's width, hence the demand for less than half of the boxes.
    EXPECT_LT(rect_count(fixed_svg), boxes / 2);
    EXPECT_TRUE(has_text(fitted_svg, "Image of the paving"));
}

TEST(image_figure, leaves_out_unbounded_images) {
    const temp_dir work;
    ASSERT_EQ(
        run_cli(work, {"--f1", "1/x", "--f2", "y", "--x", "-1", "1", "--y", "0", "1", "--epsilon",
                       "0.05", "--boxes", "b.csv", "--image-svg", "i.svg", "--fit-image"})
            .status,
        0);
    const svg_content svg = read_svg(work.file("i.svg"));
    EXPECT_TRUE(svg.well_formed);
    const long boxes = static_cast<long>(boxes_of(work.file("b.csv")).size());
    // Fewer rectangles than boxes, page and swatches together means that at least one box was left
    // out; the next check makes sure that others were still drawn.
    EXPECT_LT(rect_count(svg), boxes + static_cast<long>(svg.rects.size()));
    EXPECT_GT(rect_count(svg), static_cast<long>(svg.rects.size()));
    // The boxes on x = 0 have [-1e60, 1e60] for an image; no tick reads that far.
    for (const std::string &text : svg.texts)
        EXPECT_EQ(text.find("e+"), std::string::npos) << text;
}

} // namespace

} // namespace vantrelo
