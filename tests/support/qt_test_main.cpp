// Entry point of the GUI test executables: one QApplication on the offscreen platform.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as ctest's discovery does, for each executable) runs none of them, and
    // needs no application: making one loads the platform's plugins, and its end reads the font
    // configuration (Qt's font database does as it goes), a fifth of a listing's time under the
    // sanitizers.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
