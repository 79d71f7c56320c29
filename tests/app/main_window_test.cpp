/*
 * Checks the main window as it opens and how its controls answer: captions, places, fonts,
 * colours, tab order, menus, examples, and the clear and SIVIA buttons. Much of it is tables of
 * expected values walked by a loop, with SCOPED_TRACE naming the row that failed. Controls are
 * reached by object name or through a pointer to a TForm1 member. Where an action must leave a
 * plane alone, its picture is taken before and after and the two are compared.
 */
#include "window_fixture.h"

#include <QTest>

namespace vantrelo {

namespace {

using MainWindow = window_test;

// One control and the text it must show. The name is the Qt object name, so renaming a widget
// breaks its row.
struct caption_row {
    const char *name;
    const char *caption;
};

TEST_F(MainWindow, OpensWithTheStartUpValuesAndDesignCaptions) {
    EXPECT_EQ(form.windowTitle(), "Vantrelo");
    const caption_row edits[] = {{"Edit1", "x^2"}, {"Edit2", "y^2"},  {"Edit3", "-1"},
                                 {"Edit4", "1"},   {"Edit5", "-0.1"}, {"Edit6", "0.1"}};
    for (const caption_row &row : edits) {
        SCOPED_TRACE(row.name);
        const auto *edit = form.findChild<QLineEdit *>(row.name);
        // findChild gives null if no child has both this type and this name; the assertion stops
        // the test before the pointer is used.
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), row.caption);
    }
    // The label numbers do not follow the degrees: Label11 is degree 2, Label13 degree 3 and
    // Label12 degree 4.
    const caption_row labels[] = {
        // The mouse's coordinates, empty until it moves; the image plane's ends.
        {"Label1", ""},
        {"Label2", ""},
        {"Label4", "-6"},
        {"Label5", "6"},
        {"Label6", "-4"},
        {"Label7", "4"},
        {"Label8", "F1 :"},
        {"Label9", "F2 :"},
        {"Label14", "Bound for [x]"},
        {"Label15", "Bound for [y]"},
        {"Label3", "The domain of 1-injectivity degree"},
        {"Label11", "The domain of 2-injectivity degree"},
        {"Label13", "The domain of 3-injectivity degree"},
        {"Label12", "The domain of 4-injectivity degree"},
        {"Label10", "The indeterminate domain"},
    };
    for (const caption_row &row : labels) {
        SCOPED_TRACE(row.name);
        const auto *label = form.findChild<QLabel *>(row.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), row.caption);
    }
    EXPECT_EQ(form.findChild<QPushButton *>("Button2")->text(), "SIVIA");
    EXPECT_EQ(form.findChild<QPushButton *>("Button1")->text(), "clear");
    EXPECT_EQ(form.precision, 0.001);
    EXPECT_TRUE(form.planar_domain);
    EXPECT_FALSE(form.run_done);
}

// The place and font a control must have.
struct place_row {
    const char *name;
    // Object name of the parent; empty stands for the central widget.
    const char *parent;
    // Relative to the parent. GroupBox1 sits at (0, 0), so Edit5 inside it and Edit3 outside it
    // both have x 616 and line up on the screen.
    QRect geometry;
    int character_height; // 0 for controls without text
    bool widens;          // a label sized to its caption
};

TEST_F(MainWindow, ControlsSitAtTheirPlacesWithTheirFonts) {
    const place_row rows[] = {
        {"GroupBox1", "", {0, 0, 929, 105}, 0, false},
        {"Label8", "GroupBox1", {64, 32, 27, 20}, 16, true},
        {"Label9", "GroupBox1", {64, 64, 27, 20}, 16, true},
        {"Label14", "GroupBox1", {520, 24, 89, 20}, 16, true},
        {"Label15", "GroupBox1", {512, 64, 89, 20}, 16, true},
        {"Edit5", "GroupBox1", {616, 64, 81, 21}, 11, false},
        {"Edit6", "GroupBox1", {728, 64, 65, 21}, 11, false},
        {"Edit1", "", {104, 24, 233, 32}, 19, false},
        {"Edit2", "", {104, 64, 233, 32}, 19, false},
        {"Edit3", "", {616, 24, 81, 21}, 11, false},
        {"Edit4", "", {728, 24, 65, 21}, 11, false},
        {"Button2", "", {384, 40, 75, 25}, 11, false},
        {"Button1", "", {384, 64, 75, 25}, 11, false},
        {"Label3", "", {32, 112, 201, 16}, 13, true},
        {"Label13", "", {248, 112, 201, 16}, 13, true},
        {"Label11", "", {32, 136, 201, 16}, 13, true},
        {"Label12", "", {248, 136, 201, 16}, 13, true},
        {"Label10", "", {464, 120, 199, 20}, 16, true},
        {"PaintBox1", "", {0, 160, 497, 361}, 0, false},
        {"PaintBox2", "", {560, 168, 337, 265}, 0, false},
        {"Label7", "", {504, 160, 32, 13}, 11, true},
        {"Label6", "", {512, 408, 32, 13}, 11, true},
        {"Label4", "", {520, 424, 32, 13}, 11, true},
        {"Label5", "", {872, 440, 32, 13}, 11, true},
        {"Label1", "", {16, 528, 185, 17}, 16, false},
        {"Label2", "", {264, 528, 193, 17}, 16, false},
    };
    for (const place_row &row : rows) {
        SCOPED_TRACE(row.name);
        const QWidget *w = form.findChild<QWidget *>(row.name);
        ASSERT_NE(w, nullptr);
        const QWidget *parent = w->parentWidget();
        // The central widget is recognised by its pointer and mapped to the empty name, whatever
        // its own object name is.
        EXPECT_EQ(parent == form.centralWidget() ? "" : parent->objectName(), row.parent);
        EXPECT_EQ(w->pos(), row.geometry.topLeft());
        EXPECT_EQ(w->height(), row.geometry.height());
        // A label sized to its caption grows with the font found on the machine, so its width is
        // only a lower limit. A height or a fixed width must match exactly.
        if (row.widens)
            EXPECT_GE(w->width(), row.geometry.width());
        else
            EXPECT_EQ(w->width(), row.geometry.width());
        if (row.character_height != 0) {
            // QFont reports the family that was asked for, not the one the system put in its
            // place, so this holds on a machine without the font.
            EXPECT_EQ(w->font().family(), "MS Sans Serif");
            EXPECT_EQ(w->font().pixelSize(), row.character_height);
        }
    }
}

// Pointers to members let the table name a label without a form; each is applied to the fixture's
// form in the loop.
struct legend_row {
    QLabel *TForm1::*label;
    QColor color;
};

TEST_F(MainWindow, LegendShowsTheDegreeColours) {
    const legend_row rows[] = {{&TForm1::Label3, QColor(255, 0, 0)},
                               {&TForm1::Label11, QColor(255, 0, 255)},
                               {&TForm1::Label13, QColor(0, 0, 0)},
                               {&TForm1::Label12, QColor(0, 128, 0)},
                               {&TForm1::Label10, QColor(255, 255, 0)}};
    for (const legend_row &row : rows) {
        const QLabel *label = form.*row.label;
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->palette().color(QPalette::WindowText), row.color);
        // Compares two truths: Label10 must be bold and the other four must not.
        EXPECT_EQ(label->font().bold(), label == form.Label10);
    }
}

TEST_F(MainWindow, TabOrderRunsFromTheButtonsThroughTheEdits) {
    QStringList order;
    QWidget *w = form.Button2;
    // The focus chain is a ring, so following it from Button2 leads back there. The test stands at
    // the end because the walk starts on the widget that also ends it.
    do {
        // The chain also holds widgets that Tab skips and unnamed inner ones, and both are left
        // out. Hidden or disabled widgets are not filtered, so they count if they accept Tab.
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && !w->objectName().isEmpty())
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != form.Button2);
    EXPECT_EQ(order, QStringList({"Button2", "Button1", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5",
                                  "Edit6", "stop_button", "back_button"}));
}

TEST_F(MainWindow, MenuOffersFilePrecisionDimensionTheExamplesAndOptions) {
    QStringList entries;
    for (const QAction *action : form.MainMenu1->actions())
        entries << action->text();
    EXPECT_EQ(entries, QStringList({"File", "Precision", "Dimension", "Examples", "Options"}));
    QStringList files;
    for (const QAction *action : form.File1->actions()) {
        // A separator is an action too and would add an entry of its own to the list.
        if (!action->isSeparator())
            files << action->text();
    }
    EXPECT_EQ(files, QStringList({"Open map...", "Save map...", "Save picture...",
                                  "Save image picture..."}));
    QStringList examples;
    for (const QAction *action : form.Examples1->actions())
        examples << action->text();
    EXPECT_EQ(examples, QStringList({"M function", "Ribbon function"}));
    // Compares the actions themselves, so an extra entry, a separator or another order fails here.
    ASSERT_EQ(form.Options1->actions(),
              QList<QAction *>({form.Rigorousrounding1, form.Fitimageplane1}));
    EXPECT_EQ(form.Fitimageplane1->text(), "Fit the image plane");
    EXPECT_TRUE(form.Fitimageplane1->isCheckable());
    EXPECT_FALSE(form.Fitimageplane1->isChecked());
    EXPECT_EQ(form.Rigorousrounding1->text(), "Rigorous rounding");
    EXPECT_TRUE(form.Rigorousrounding1->isCheckable());
    EXPECT_FALSE(form.Rigorousrounding1->isChecked());
    EXPECT_EQ(form.rounding, rounding_mode::nearest);
}

// The label is hidden by default, so the default window looks as it did before the entry existed.
TEST_F(MainWindow, LegendNamesTheLightGreyBoxesOnlyWhileTheRigorousEntryIsChecked) {
    // Looks the label up by name and then compares it with the member, so both ways of reaching it
    // are known to agree.
    const QLabel *label = form.findChild<QLabel *>("outside_label");
    ASSERT_EQ(label, form.outside_label);
    EXPECT_FALSE(label->isVisible());
    // Triggering a checkable action toggles it, as a click in the menu does; the second trigger
    // below takes it back.
    form.Rigorousrounding1->trigger();
    EXPECT_TRUE(form.Rigorousrounding1->isChecked());
    EXPECT_EQ(form.rounding, rounding_mode::rigorous);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "Outside the domain of f");
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(211, 211, 211));
    // Measured as laid out, since labels widen to their captions in the font at hand.
    EXPECT_TRUE(form.centralWidget()->rect().contains(label->geometry()));
    // Direct children only: their geometries share the label's coordinates, while those inside a
    // group box are relative to that box.
    for (const QWidget *other :
         form.centralWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A hidden widget may share the label's place without covering it, so only visible ones
        // are compared.
        if (other != label && other->isVisible()) {
            EXPECT_FALSE(other->geometry().intersects(label->geometry()))
                << other->objectName().toStdString();
        }
    }
    form.Rigorousrounding1->trigger();
    EXPECT_FALSE(form.Rigorousrounding1->isChecked());
    EXPECT_EQ(form.rounding, rounding_mode::nearest);
    EXPECT_FALSE(label->isVisible());
}

// One menu entry and the texts it must put in Edit1 to Edit6, in that order.
struct example_row {
    QAction *TForm1::*entry;
    std::array<const char *, 6> edits;
};

TEST_F(MainWindow, ExamplesFillTheSixEditsAndChooseThePlanarDimension) {
    const example_row rows[] = {
        {&TForm1::Mfunction1, {"x-y*(x*cos(x)+sin(x))", "x*sin(x)+y", "-4", "4", "0", ".2"}},
        {&TForm1::Ribbonfunction1, {"(1-y)*Cos(x)+1/2*x", "(1-y)*Sin(x)", "-1", "4", "0", ".1"}},
    };
    for (const example_row &row : rows) {
        QAction *entry = form.*row.entry;
        SCOPED_TRACE(entry->text().toStdString());
        // Set to false first, so that the true checked below can only come from the entry.
        form.planar_domain = false;
        entry->trigger();
        const QLineEdit *edits[] = {form.Edit1, form.Edit2, form.Edit3,
                                    form.Edit4, form.Edit5, form.Edit6};
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(edits[k]->text(), row.edits[k]);
        EXPECT_TRUE(form.planar_domain);
        EXPECT_FALSE(form.running()) << "an example does not start a run";
    }
}

// The pictures are compared pixel by pixel, and the empty message list shows that clearing with
// nothing to clear is not an error.
TEST_F(MainWindow, ClearBeforeAnyRunChangesNothing) {
    const QImage domain = picture(form.PaintBox1);
    const QImage image = picture(form.PaintBox2);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(picture(form.PaintBox1), domain);
    EXPECT_EQ(picture(form.PaintBox2), image);
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(MainWindow, ClearAfterARunBlanksTheImagePlaneOnly) {
    // With x and y as the formulas each point maps to itself, a simple run that leaves something
    // to clear on the image plane.
    set_edits({"x", "y", "-1", "1", "-0.1", "0.1"});
    run_to_end();
    move_mouse(100, 100);
    // Taken after the mouse move, so whatever the move changes is already in the picture that is
    // compared at the end.
    const QImage domain = picture(form.PaintBox1);
    // Without blue pixels here the image plane might be blank already, and the check after the
    // click would prove nothing.
    ASSERT_GT(count_color(picture(form.PaintBox2), clBlue), 0);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    const QImage image = picture(form.PaintBox2);
    // The white pixels must number width times height, so a single pixel left over fails.
    EXPECT_EQ(count_color(image, clWhite), image.width() * image.height());
    EXPECT_EQ(picture(form.PaintBox1), domain);
}

TEST_F(MainWindow, SiviaWithTheLineDimensionEmptiesTheTableAndDrawsNothing) {
    // Two formulas are put in by hand, so the empty table afterwards shows that the press cleared
    // it.
    form.formula_table = {expression("x"), expression("y")};
    form.planar_domain = false;
    const QImage domain = picture(form.PaintBox1);
    press_sivia();
    // No run was started, so the picture can be compared at once, without waiting for an end.
    EXPECT_FALSE(form.running());
    EXPECT_TRUE(form.formula_table.empty());
    EXPECT_EQ(picture(form.PaintBox1), domain);
    EXPECT_EQ(form.Label4->text(), "-6") << "the image plane's end, as at start-up";
}

} // namespace

} // namespace vantrelo
