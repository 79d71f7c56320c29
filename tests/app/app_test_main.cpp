// Qt needs its application object before any widget, and a platform that needs no display.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
