// The main window: formulas, domain bounds, the two paint boxes, the legend, the mouse probe and
// the menu. The paving of a run goes to a worker thread, its progress to a status line.
#pragma once

#include "app/controls.h"
#include "app/error_reporter.h"
#include "app/number_format.h"
#include "app/paint_box.h"
#include "app/run_controller.h"
#include "paving/box_explanation.h"
#include "paving/figure.h"
#include "paving/map_formulas.h"
#include "paving/repere.h"
#include "paving/run_inputs.h"
#include "paving/run_window.h"

#include "expr/expression.h"
#include "interval/eval.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace vantrelo {

// The four bounds of a domain in the order typed: lower and upper of [x], then of [y].
struct typed_bounds {
    double x_lower;
    double x_upper;
    double y_lower;
    double y_upper;
};

// Half the side, in world units of the image plane, of the mark that the probe draws at f(x, y).
inline constexpr double probe_half_width = 0.01;

class TForm1 : public QMainWindow, public run_window {
    Q_OBJECT

  public:
    TForm1(error_reporter &errors, number_format numbers);

    QPushButton *Button2;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QPushButton *Button1;
    TPaintBox *PaintBox1;
    TPaintBox *PaintBox2;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QLineEdit *Edit4;
    QGroupBox *GroupBox1;
    QLabel *Label8;
    QLabel *Label9;
    QLabel *Label14;
    QLabel *Label15;
    QLineEdit *Edit5;
    QLineEdit *Edit6;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QLabel *Label7;
    QMenuBar *MainMenu1;
    // "File": maps in and out, and the pictures of the last run as figures.
    QMenu *File1;
    QAction *Openmap1;
    QAction *Savemap1;
    QAction *Savepicture1;
    QAction *Saveimagepicture1;
    QAction *Precision1;
    QAction *Dimension1;
    QLabel *Label10;
    QMenu *Examples1;
    QAction *Mfunction1;
    QAction *Ribbonfunction1;
    QLabel *Label11;
    QLabel *Label12;
    QLabel *Label13;
    // "Options > Rigorous rounding", and its legend label, shown only while the entry is checked.
    QMenu *Options1;
    QAction *Rigorousrounding1;
    // "Options > Fit the image plane": after a run, the image plane is the hull of the image.
    QAction *Fitimageplane1;
    QLabel *outside_label;
    // Below the controls: where a run stands, and the command that ends it.
    QLabel *status_line;
    // Beside the probe's x and y: the degree of the drawn box under the pointer.
    QLabel *degree_label;
    QPushButton *stop_button;
    // Back to the domain before the last zoom, also on Alt+Left; Escape stops a run.
    QPushButton *back_button;
    QAction *back_action;
    QAction *stop_action;

    void Button1Click();
    void Button2Click();
    void PaintBox1MouseMove(int X, int Y);
    void Precision1Click();
    void Dimension1Click();
    void Mfunction1Click();
    void Ribbonfunction1Click();
    void Rigorousrounding1Toggled(bool checked);
    void Openmap1Click();
    void Savemap1Click();
    void Savepicture1Click();
    void Saveimagepicture1Click();
    // A rectangle of PaintBox1's pixels dragged over the picture: its bounds go into the fields
    // and a run starts, as with SIVIA. The domain left is kept for "Back".
    void zoom_to(const QRect &area);
    // The bounds before the last zoom back into the fields, and a run of them.
    void go_back();

    // Asks for a file to open or to save: a file dialog, or the tests' answer. An empty text when
    // the user cancels.
    std::function<QString(const QString &caption, const QString &filter, bool saving)> choose_file;

    double precision = 0;
    bool planar_domain = false;
    // How later runs compute their enclosures; Rigorousrounding1 is checked when rigorous.
    rounding_mode rounding = rounding_mode::nearest;
    double mouse_x = 0, mouse_y = 0;

    // The record of the last run, read by the mouse probe on this thread: the domain as its bounds
    // were read, the image plane, the six formulas (empty after a run refused or not started) and
    // the frames of the two paint boxes.
    double x_min = 0, x_max = 0, y_min = 0, y_max = 0;
    double image_x_min = 0, image_x_max = 0, image_y_min = 0, image_y_max = 0;
    bool run_done = false;
    std::vector<expression> formula_table;
    repere domain_frame;
    repere image_frame;
    // The LaTeX files of the last run that could not be written whole, in the order written.
    std::vector<std::string> unwritten_files;
    // Where runs write the six LaTeX files.
    std::filesystem::path latex_folder = ".";

    // A run's paving is under way: "SIVIA", the examples and the dialog's "OK" change nothing.
    bool running() const { return run_.running(); }
    run_controller &run() { return run_; }
    const number_format &numbers() const { return numbers_; }

    run_texts texts() const override;
    canvas &plane_canvas(plane p) override;
    void frames_bound(const run_frames &frames) override;
    // Shows a fault as the window's handlers do.
    void report(const std::string &message) { errors_.report(message); }
    // Numbers as this window shows them.
    std::string number_text(double value) const;

  signals:
    void running_changed(bool running);

  private:
    void build_controls();
    void build_inputs(QWidget *client);
    void build_legend(QWidget *client);
    void build_plots(QWidget *client);
    void build_menu();
    void build_file_menu();
    void build_status(QWidget *client);
    void set_tab_order();
    void connect_handlers();
    void connect_file_menu();
    void enable_commands(bool running);
    void connect_zoom();
    void connect_keys();
    void set_tool_tips();
    void enable_zoom(bool running);
    void show_bounds(const typed_bounds &bounds);
    bool start_run_with(const typed_bounds &bounds);

    void open_settings(bool precision_half);
    void probe(int X, int Y);
    void mark_image();
    void draw_mark(double a, double b);
    void show_paving_image();
    // The world point at a pixel of the domain picture, as the probe reads it.
    std::array<double, 2> world_point(int X, int Y) const;
    void show_degree_under_pointer();
    // A click on the domain picture: the drawn box there, why it has its colour.
    void inspect(int X, int Y);
    void show_inspection(const box_explanation &e);
    std::string inspection_text(const box_explanation &e) const;
    std::string interval_text(const interval &v) const;
    // The image plane's frame and its ends in Label4 to Label7.
    void bind_image_plane(const world_rect &plane);
    void start_run();
    void show_image_plane_ends(const double (&ends)[4]);
    void remember_run(const run_inputs &run);
    void save_picture(plane p);
    figure plane_figure(plane p) const;

    // The probe's marks on the image plane since the last run or clear, at f(x, y): drawn again
    // over the image of the paving when it comes.
    std::vector<std::array<double, 2>> marks_;
    // What the figures of the last run tell: its inputs.
    figure_setup figure_setup_;
    // What the inspector retests a box of the last run with.
    struct inspection_inputs {
        map_formulas formulas;
        box domain;
        double epsilon = 0;
    };
    std::optional<inspection_inputs> inspection_;
    // The domains that zooms left, the last one last; only zooms add to it.
    std::vector<typed_bounds> zoom_history_;

    error_reporter &errors_;
    number_format numbers_;
    run_controller run_;
};

// The one main window of the program.
extern TForm1 *Form1;

} // namespace vantrelo
