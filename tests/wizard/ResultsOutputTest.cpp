// The results pages: printing, copying and the graph.

#include "WizardFixture.h"

#include <QColor>

namespace korvel::test {

namespace {

// Every test here begins on the results page, after hourly.txt has been read as one cycle at a
// spacing of 60 minutes and analysed.
class ResultsTest : public WizardTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the window and the driver that the next
        // steps use.
        WizardTest::SetUp();
        readOneCycleOfValues("hourly.txt", "60");
        click("Command1");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
        // the wrong page.
        ASSERT_TRUE(shown("Frame6"));
    }
};

// Stops at the first pixel that is not pure white. An empty image gives false, since neither loop
// runs.
bool hasDrawing(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

TEST_F(ResultsTest, ThePrinterReceivesExactlyTheRawReport)
{
    click("Command4");
    ASSERT_EQ(printer.documents.size(), 1u);
    EXPECT_EQ(printer.documents[0], form->reportText());
    // The break inside this text is LF followed by CR, not the usual CR LF, and the match is
    // exact.
    EXPECT_TRUE(printer.documents[0].contains(QStringLiteral("Acrophase: 6.0 h\n\r     95% CI")));
    // A second press must add a second document, so printing once does not use up the button.
    click("Command4");
    EXPECT_EQ(printer.documents.size(), 2u);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ResultsTest, TheClipboardReceivesTheGraph)
{
    EXPECT_TRUE(hasDrawing(form->graphImage()));
    click("Command3_6");
    ASSERT_EQ(clipboard.images.size(), 1u);
    // QImage compares size and pixels, so a separately drawn copy of the same graph also passes.
    EXPECT_EQ(clipboard.images[0], form->graphImage());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ResultsTest, AFailingPrinterOrClipboardIsToldAndTheResultsStay)
{
    printer.error = QStringLiteral("No printer is installed.");
    clipboard.error = QStringLiteral("The clipboard cannot be opened.");
    click("Command4");
    click("Command3_6");
    // Messages are recorded in click order, so index 0 belongs to the printer and index 1 to the
    // clipboard.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0], (ShownMessage{"No printer is installed.", "Error"}));
    EXPECT_EQ(messages.shown[1], (ShownMessage{"The clipboard cannot be opened.", "Error"}));
    EXPECT_EQ(shownPages(), QStringList({"Frame6", "Frame10"}));
    EXPECT_TRUE(exit.codes.empty());
}

TEST_F(ResultsTest, ANewAnalysisRedrawsTheGraphFromScratch)
{
    // This copy keeps the pixels of the first graph while the window goes on to draw the second.
    const QImage first = form->graphImage();
    click("Command2_0");
    readOneCycleOfValues("hourly18.txt", "60");
    click("Command1");
    EXPECT_NE(form->graphImage(), first);
}

} // namespace

} // namespace korvel::test
