#include "wizard/QtServices.h"

#include "output/qt/GraphRenderer.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinterInfo>

namespace korvel {
namespace {

struct TextCase
{
    const char* raw;
    const char* shown;
};

class MessageBoxTextTest : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(MessageBoxTextTest, EachBreakBecomesOneNewline)
{
    EXPECT_EQ(MessageBoxText(QString::fromLatin1(GetParam().raw)), QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, MessageBoxTextTest,
    ::testing::Values(TextCase{"CORRUPT DATA!\n\rProgram will be terminated.",
                               "CORRUPT DATA!\nProgram will be terminated."},
                      TextCase{"First.\n\r\n\rSecond.\n\r", "First.\n\nSecond.\n"},
                      TextCase{"  PROGRAM: Korvel.exe\r\n\r\n  FIRST", "  PROGRAM: Korvel.exe\n\n  FIRST"},
                      TextCase{"a\rb", "a\nb"}, TextCase{"a\r\rb", "a\n\nb"},
                      TextCase{"This option is not available for files containing time units.",
                               "This option is not available for files containing time units."},
                      TextCase{"", ""}));

QImage sampleGraph(std::uint32_t colour)
{
    GraphPrimitive line;
    line.kind = GraphPrimitive::Kind::Line;
    line.x1 = 80;
    line.y1 = 1550;
    line.x2 = 3080;
    line.y2 = 50;
    line.colour = colour;
    return RenderGraph({line});
}

TEST(SystemClipboard, PutsTheImageInPlaceOfWhateverWasThere)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    clipboard->setText(QStringLiteral("earlier text"));

    const QImage graph = sampleGraph(ColourRed);
    SystemClipboard service;
    ASSERT_EQ(service.putImage(graph), QString());
    EXPECT_EQ(clipboard->image().convertToFormat(graph.format()), graph);
    EXPECT_FALSE(clipboard->mimeData()->hasText());
    EXPECT_TRUE(clipboard->text().isEmpty());
}

TEST(SystemClipboard, CopyingTwiceLeavesTheLatest)
{
    SystemClipboard service;
    const QImage first = sampleGraph(ColourRed);
    const QImage second = sampleGraph(ColourBlack);
    ASSERT_NE(first, second);
    ASSERT_EQ(service.putImage(first), QString());
    ASSERT_EQ(service.putImage(second), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(second.format()), second);
}

TEST(SystemClipboard, AnImageThatCannotBeCopiedIsReported)
{
    SystemClipboard service;
    EXPECT_FALSE(service.putImage(QImage()).isEmpty());
}

TEST(SystemPrinter, NoDefaultPrinterIsReported)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed here; the test prints nothing on it";
    EXPECT_EQ(SystemPrinter().printText(QStringLiteral("text")), "No printer is installed.");
}

TEST(QtProgramExitDeathTest, EndsTheProcessAtOnceWithTheCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(QtProgramExit().endProgram(3), ::testing::ExitedWithCode(3), "");
}

} // namespace
} // namespace korvel
