#include "window_fixture.h"

#include <QTest>

namespace vantrelo {

namespace {

using SettingsDialog = window_test;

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
    const precision_row rows[] = {
        {"0.005", 0.005, "0.005"}, {"abc", 0, "0"}, {" 2.5e-3x", 0.0025, "0.0025"}};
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
        TForm2 *previous = Form2;
        form.Precision1->trigger();
        EXPECT_NE(Form2, previous) << "each menu click makes a new dialog";
        EXPECT_EQ(Form2->Edit1->text(), row.shown_next);
        Form2->close();
    }
}

TEST_F(SettingsDialog, OpensWithTheStoredPrecision) {
    form.Precision1->trigger();
    EXPECT_EQ(Form2->Edit1->text(), "0.01");
    press_ok();
    EXPECT_EQ(form.precision, 0.01);
    EXPECT_TRUE(form.planar_domain) << "OK without a change keeps the dimension";
}

TEST_F(SettingsDialog, DimensionChoiceIsShownAndStored) {
    form.Dimension1->trigger();
    EXPECT_FALSE(Form2->RadioGroup1->isHidden());
    EXPECT_TRUE(Form2->Label1->isHidden());
    EXPECT_TRUE(Form2->Edit1->isHidden());
    EXPECT_EQ(Form2->RadioGroup1->title(), "Dimension choice");
    EXPECT_EQ(Form2->RadioGroup1->item_index(), 0);
    Form2->RadioGroup1->set_item_index(1);
    press_ok();
    EXPECT_FALSE(form.planar_domain);
    EXPECT_EQ(form.precision, 0.01);
    form.Dimension1->trigger();
    EXPECT_EQ(Form2->RadioGroup1->item_index(), 1);
    Form2->RadioGroup1->set_item_index(0);
    press_ok();
    EXPECT_TRUE(form.planar_domain);
}

TEST_F(SettingsDialog, ClosingByTheCloseBoxStoresNothing) {
    form.Precision1->trigger();
    type_precision("7");
    Form2->RadioGroup1->set_item_index(1);
    Form2->close();
    EXPECT_EQ(form.precision, 0.01);
    EXPECT_TRUE(form.planar_domain);
}

TEST_F(SettingsDialog, StartUpDialogIsHiddenWithItsDesignTexts) {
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
