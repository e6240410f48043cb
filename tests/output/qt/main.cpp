// The tests of the toolkit layer need a QApplication for the clipboard and the fonts.
// The platform is headless unless the caller chose one (the test discovery at build
// time runs without the ctest environment).

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
