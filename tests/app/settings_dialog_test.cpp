/*
 * Checks the settings dialog that the Precision and Dimension menu entries open. Each entry
 * creates a new TForm2, stores it in the global Form2 and shows only the controls for its own
 * setting. OK copies the choice into form.precision or form.planar_domain, while closing the
 * dialog drops it. The helpers act on whatever Form2 points to, so a menu entry must be triggered
 * before they are called.
 */
#include "window_fixture.h"

#include <QTest>

namespace vantrelo {

namespace {

using SettingsDialog = window_test;

// The dialog opens with the stored precision in the field, so it is cleared first; typing "" then
// leaves it empty, which the refusal test needs.
void type_precision(const char *text) {
    Form2->Edit1->clear();
    QTest::keyClicks(Form2->Edit1, text);
}

void press_ok() { QTest::mouseClick(Form2->Button1, Qt::LeftButton); }

struct precision_row {
    const char *typed;
    double stored;
    const char *shown_next;
};

TEST_F(SettingsDialog, PrecisionIsStoredAsReadAndShownNextTime) {
    // Blanks around the number are accepted, and 1e-5 is the finest width allowed.
    const precision_row rows[] = {
        {"0.005", 0.005, "0.005"}, {" 2.5e-3 ", 0.0025, "0.0025"}, {"1e-5", 1e-5, "1E-5"}};
    for (const precision_row &row : rows) {
        SCOPED_TRACE(row.typed);
        form.planar_domain = true;
        form.Precision1->trigger();
        EXPECT_TRUE(Form2->isVisible());
        EXPECT_EQ(Form2->Label1->text(), "Precision");
        EXPECT_FALSE(Form2->Label1->isHidden());
        EXPECT_GE(Form2->Label1->width(), Form2->Label1->sizeHint().width());
        EXPECT_FALSE(Form2->Edit1->isHidden());
        EXPECT_TRUE(Form2->RadioGroup1->isHidden());
        type_precision(row.typed);
        press_ok();
        EXPECT_EQ(form.precision, row.stored);
        EXPECT_TRUE(form.planar_domain);
        EXPECT_FALSE(Form2->isVisible());
        // Taken before the next trigger, which makes Form2 point to the new dialog.
        TForm2 *previous = Form2;
        form.Precision1->trigger();
        EXPECT_NE(Form2, previous) << "each menu click makes a new dialog";
        EXPECT_EQ(Form2->Edit1->text(), row.shown_next);
        Form2->close();
    }
}

struct refused_row {
    const char *typed;
    const char *why;
};

// A refused precision is named, and the dialog stays open with the text for the user to mend.
TEST_F(SettingsDialog, RefusesAPrecisionThatIsNotAUsableWidth) {
    // Stricter than number_format, which ignores trailing characters: here the whole text must be
    // a number. 1e999 overflows and is out of range, while a typed inf counts as not finite. 9e-6
    // falls just below the limit of 1e-5.
    const refused_row rows[] = {{"abc", "is not a number"},
                                {"2.5e-3x", "is not a number"},
                                {"", "is empty"},
                                {"0", "is not positive"},
                                {"-0.01", "is not positive"},
                                {"inf", "is not a finite number"},
                                {"nan", "is not a finite number"},
                                {"1e999", "is out of range"},
                                {"9e-6", "is finer than 1e-05"}};
    for (const refused_row &row : rows) {
        SCOPED_TRACE(row.typed);
        // Exactly one message is expected per row, so those of the row before must go.
        errors.messages.clear();
        form.Precision1->trigger();
        type_precision(row.typed);
        press_ok();
        ASSERT_EQ(errors.messages.size(), 1u);
        // rfind with start position 0 can match only at the beginning, so this tests for a prefix.
        EXPECT_EQ(errors.messages[0].rfind("Precision refused: ", 0), 0u) << errors.messages[0];
        EXPECT_NE(errors.messages[0].find(row.why), std::string::npos) << errors.messages[0];
        EXPECT_EQ(form.precision, paving_epsilon);
        EXPECT_TRUE(Form2->isVisible());
        Form2->close();
    }
}

TEST_F(SettingsDialog, OpensWithTheStoredPrecision) {
    form.Precision1->trigger();
    EXPECT_EQ(Form2->Edit1->text(), "0.001");
    press_ok();
    EXPECT_EQ(form.precision, 0.001);
    EXPECT_TRUE(form.planar_domain) << "OK without a change keeps the dimension";
}

TEST_F(SettingsDialog, DimensionChoiceIsShownAndStored) {
    form.Dimension1->trigger();
    EXPECT_FALSE(Form2->RadioGroup1->isHidden());
    EXPECT_TRUE(Form2->Label1->isHidden());
    EXPECT_TRUE(Form2->Edit1->isHidden());
    EXPECT_EQ(Form2->RadioGroup1->title(), "Dimension choice");
    EXPECT_EQ(Form2->RadioGroup1->item_index(), 0);
    // Index 0 stands for the planar domain and index 1 for the line; reopening the dialog shows
    // the index that matches the stored choice.
    Form2->RadioGroup1->set_item_index(1);
    press_ok();
    EXPECT_FALSE(form.planar_domain);
    // OK in the dimension dialog must not touch the precision, whose field is hidden there.
    EXPECT_EQ(form.precision, 0.001);
    form.Dimension1->trigger();
    EXPECT_EQ(Form2->RadioGroup1->item_index(), 1);
    Form2->RadioGroup1->set_item_index(0);
    press_ok();
    EXPECT_TRUE(form.planar_domain);
}

TEST_F(SettingsDialog, ClosingByTheCloseBoxStoresNothing) {
    form.Precision1->trigger();
    type_precision("7");
    // Changes the hidden choice as well, so that the close is seen to drop both settings.
    Form2->RadioGroup1->set_item_index(1);
    Form2->close();
    EXPECT_EQ(form.precision, 0.001);
    EXPECT_TRUE(form.planar_domain);
}

TEST_F(SettingsDialog, StartUpDialogIsHiddenWithItsDesignTexts) {
    // Built directly, not through a menu entry, so nothing has filled in the texts or selected a
    // dimension; -1 means no item is chosen.
    Form2 = new TForm2(&form);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Form2->windowTitle(), "Settings");
    EXPECT_EQ(Form2->Label1->text(), "Label1");
    EXPECT_EQ(Form2->Edit1->text(), "Edit1");
    EXPECT_EQ(Form2->Button1->text(), "OK");
    EXPECT_EQ(Form2->RadioGroup1->item_index(), -1);
}

} // namespace

} // namespace vantrelo
