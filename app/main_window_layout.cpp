// The main window's controls at their places: sizes in pixels of the client area below the menu.
#include "app/main_window.h"

#include "paving/figure.h"

namespace vantrelo {

namespace {

// Every control has to end inside this area. The widest are the group box at 929 pixels and
// outside_label, ending at 720 + 201 = 921; the lowest are the Stop and Back buttons, ending at
// 552 + 25 = 577.
constexpr int client_width = 930;
constexpr int client_height = 584;

QColor legend_color(tcolor c) { return QColor(c.red, c.green, c.blue); }

// "The domain of 1-injectivity degree", and so on, in the colour its label shows.
QLabel *legend_label(QWidget *parent, const char *name, QPoint place, int degree, tcolor color) {
    // Held in a named string so that the pointer from c_str() stays valid until make_label has
    // returned.
    const std::string caption = legend_text(degree);
    return make_label(parent,
                      {name, {place, QSize(201, 16)}, caption.c_str(), 13, legend_color(color)});
}

} // namespace

// The order matters: set_tab_order links widgets that build_inputs and build_status create, so it
// has to follow both. The controls hang under the fixed-size client, while build_menu fills the
// window's own menu bar.
void TForm1::build_controls() {
    setWindowTitle("Vantrelo");
    setFont(form_font());
    move(303, 14);
    auto *client = new QWidget(this);
    client->setFixedSize(client_width, client_height);
    setCentralWidget(client);
    build_inputs(client);
    build_legend(client);
    build_plots(client);
    build_menu();
    build_status(client);
    set_tab_order();
    set_tool_tips();
}

void TForm1::build_inputs(QWidget *client) {
    // First, so that the edits and buttons placed over it stay on top.
    GroupBox1 = new QGroupBox(client);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(0, 0, 929, 105);
    // Children of the group box are placed relative to it. Its corner is at (0, 0), so these
    // numbers agree with those of the client's children; moving the box would carry Label8 and
    // Edit5 along but leave Edit1 and the buttons behind.
    Label8 = make_label(GroupBox1, {"Label8", {64, 32, 27, 20}, "F1 :", 16});
    Label9 = make_label(GroupBox1, {"Label9", {64, 64, 27, 20}, "F2 :", 16});
    Label14 = make_label(GroupBox1, {"Label14", {520, 24, 89, 20}, "Bound for [x]", 16});
    Label15 = make_label(GroupBox1, {"Label15", {512, 64, 89, 20}, "Bound for [y]", 16});
    Edit5 = make_edit(GroupBox1, "Edit5", {616, 64, 81, 21});
    Edit6 = make_edit(GroupBox1, "Edit6", {728, 64, 65, 21});
    Edit1 = make_edit(client, "Edit1", {104, 24, 233, 32}, 19);
    Edit2 = make_edit(client, "Edit2", {104, 64, 233, 32}, 19);
    Edit3 = make_edit(client, "Edit3", {616, 24, 81, 21});
    Edit4 = make_edit(client, "Edit4", {728, 24, 65, 21});
    Button2 = make_button(client, "Button2", {384, 40, 75, 25}, "SIVIA");
    Button1 = make_button(client, "Button1", {384, 64, 75, 25}, "clear");
}

// Degrees 1 to 4 fill two columns in the strip between the group box, which ends at y = 105, and
// PaintBox1, which starts at 160. The lower row ends at 136 + 16 = 152.
void TForm1::build_legend(QWidget *client) {
    Label3 = legend_label(client, "Label3", {32, 112}, 1, clRed);
    Label13 = legend_label(client, "Label13", {248, 112}, 3, clBlack);
    Label11 = legend_label(client, "Label11", {32, 136}, 2, clFuchsia);
    Label12 = legend_label(client, "Label12", {248, 136}, 4, clGreen);
    // The temporary string lives until the whole statement ends, so its c_str() pointer holds
    // through the call.
    Label10 = make_label(
        client,
        {"Label10", {464, 120, 199, 20}, legend_text(0).c_str(), 16, legend_color(clYellow), true});
    outside_label = make_label(client, {"outside_label",
                                        {720, 122, 201, 16},
                                        legend_text(outside_domain).c_str(),
                                        13,
                                        legend_color(clLightGrey),
                                        true});
    // Hidden in the default mode, so that the window looks as it always has.
    outside_label->hide();
}

void TForm1::build_plots(QWidget *client) {
    PaintBox1 = new TPaintBox(client, "PaintBox1", {0, 160, 497, 361});
    PaintBox2 = new TPaintBox(client, "PaintBox2", {560, 168, 337, 265});
    // These four stand clear of both plots, which they would otherwise cover: Label7 starts at x =
    // 504, past PaintBox1's last column 496, and Label5 at y = 440, below PaintBox2's last row
    // 432.
    Label7 = make_label(client, {"Label7", {504, 160, 32, 13}, "Label7"});
    Label6 = make_label(client, {"Label6", {512, 408, 32, 13}, "Label6"});
    Label4 = make_label(client, {"Label4", {520, 424, 32, 13}, "Label4"});
    Label5 = make_label(client, {"Label5", {872, 440, 32, 13}, "Label5"});
    // This row starts below PaintBox1's last row, 520. Its labels end at x = 201, 457 and 764, so
    // none reaches the next.
    Label1 = make_label(client, {"Label1", {16, 528, 185, 17}, "", 16, {}, false, true});
    Label2 = make_label(client, {"Label2", {264, 528, 193, 17}, "", 16, {}, false, true});
    degree_label =
        make_label(client, {"degree_label", {464, 528, 300, 17}, "", 11, {}, false, true});
}

void TForm1::build_menu() {
    // Stored before build_file_menu runs, because that method adds to MainMenu1. Entries appear in
    // the order they are added, so File comes first.
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    build_file_menu();
    Precision1 = MainMenu1->addAction("Precision");
    Precision1->setObjectName("Precision1");
    Dimension1 = MainMenu1->addAction("Dimension");
    Dimension1->setObjectName("Dimension1");
    Examples1 = MainMenu1->addMenu("Examples");
    Examples1->setObjectName("Examples1");
    Mfunction1 = Examples1->addAction("M function");
    Mfunction1->setObjectName("Mfunction1");
    Ribbonfunction1 = Examples1->addAction("Ribbon function");
    Ribbonfunction1->setObjectName("Ribbonfunction1");
    Options1 = MainMenu1->addMenu("Options");
    Options1->setObjectName("Options1");
    Rigorousrounding1 = Options1->addAction("Rigorous rounding");
    Rigorousrounding1->setObjectName("Rigorousrounding1");
    Rigorousrounding1->setCheckable(true);
    Fitimageplane1 = Options1->addAction("Fit the image plane");
    Fitimageplane1->setObjectName("Fitimageplane1");
    Fitimageplane1->setCheckable(true);
}

void TForm1::build_file_menu() {
    File1 = MainMenu1->addMenu("File");
    File1->setObjectName("File1");
    Openmap1 = File1->addAction("Open map...");
    Openmap1->setObjectName("Openmap1");
    Savemap1 = File1->addAction("Save map...");
    Savemap1->setObjectName("Savemap1");
    File1->addSeparator();
    Savepicture1 = File1->addAction("Save picture...");
    Savepicture1->setObjectName("Savepicture1");
    Saveimagepicture1 = File1->addAction("Save image picture...");
    Saveimagepicture1->setObjectName("Saveimagepicture1");
    // Nothing to save before a run has ended.
    Savepicture1->setEnabled(false);
    Saveimagepicture1->setEnabled(false);
}

void TForm1::build_status(QWidget *client) {
    stop_button = make_button(client, "stop_button", {16, 552, 75, 25}, "Stop");
    stop_button->setEnabled(false);
    back_button = make_button(client, "back_button", {96, 552, 75, 25}, "Back");
    status_line = make_label(client, {"status_line", {184, 556, 730, 17}, "", 11, {}, false, true});
}

void TForm1::set_tab_order() {
    QWidget *const order[] = {Button2, Button1, Edit1, Edit2,       Edit3,
                              Edit4,   Edit5,   Edit6, stop_button, back_button};
    // Each call links one widget to its successor, so the pairs must go in order: Button2 to
    // Button1, then Button1 to Edit1, nine links for ten widgets.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

} // namespace vantrelo
