// The start state and the wizard's own page changes, up to the readers.

#include "WizardFixture.h"

#include <cstdlib>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLocale>
#include <QScreen>
#include <QTest>

namespace korvel::test {

namespace {

const QString Notice = QStringLiteral("\r\n\r\nProcessing data.\r\nPlease wait.");

TEST_F(WizardTest, StartShowsSourceOfDataAndBlankRightArea)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Acrophase"));
    EXPECT_EQ(shownPages(), QStringList({"Frame1", "Frame9"}));
    EXPECT_EQ(focused(), QStringLiteral("Command3_0"));
    EXPECT_EQ(text("Text5"), Notice);
    EXPECT_FALSE(shown("Text5"));
    EXPECT_EQ(form->analysisState().PeriodText, "24");
    EXPECT_DOUBLE_EQ(form->analysisState().SpacingHours, 0.1);
    EXPECT_TRUE(messages.shown.empty());
}

// The headless platform gives a shown window a frame of a few pixels, as a desktop gives
// it a title bar and borders: the frame, not the client area, is centred.
TEST_F(WizardTest, TheWindowWithItsFrameIsCentredOnTheScreen)
{
    const QRect frame = form->frameGeometry();
    ASSERT_GT(frame.width(), form->width()) << "no frame to centre";
    const QPoint centre = form->screen()->availableGeometry().center();
    EXPECT_LE(std::abs(frame.center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - centre.y()), 1);

    // A move by the user afterwards stays.
    form->move(frame.topLeft() + QPoint(30, 20));
    QApplication::processEvents();
    EXPECT_EQ(form->frameGeometry().topLeft(), frame.topLeft() + QPoint(30, 20));
}

TEST_F(WizardTest, StartUpRunsOnceNotOnLaterActivations)
{
    click("Command3_0");
    form->hide();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(shownPages(), QStringList({"Frame7"}));
}

TEST_F(WizardTest, LoadFromDiskOpensTheFileChooserWithTheDriveFocused)
{
    click("Command3_0");
    EXPECT_EQ(form->analysisState().DataSource, DataSource::Disk);
    EXPECT_EQ(shownPages(), QStringList({"Frame7"}));
    EXPECT_EQ(text("Text3"), QString());
    EXPECT_EQ(focused(), QStringLiteral("Drive1"));
}

// The keyboard road: Enter presses the focused button, on its release, so the release
// does not reach the box the click puts the focus in.
TEST_F(WizardTest, EnterPressesTheFocusedButtonOnItsRelease)
{
    QWidget* manual = widget("Command3_1");
    manual->setFocus();
    QTest::keyPress(manual, Qt::Key_Return);
    EXPECT_TRUE(shown("Frame1")) << "a press alone does not act";
    QTest::keyRelease(manual, Qt::Key_Return);

    EXPECT_TRUE(shown("Frame12"));
    EXPECT_EQ(focused(), QStringLiteral("Text8"));
    EXPECT_EQ(text("Label12"), QString()) << "nothing was committed";
}

TEST_F(WizardTest, OkInTheChooserLeadsToTheStructurePage)
{
    chooseFile("hourly.txt");
    EXPECT_EQ(shownPages(), QStringList({"Frame2", "Frame9"}));
    EXPECT_EQ(focused(), QStringLiteral("Command3_3"));
    EXPECT_EQ(text("Text3"), QStringLiteral("hourly.txt"));
    EXPECT_EQ(form->analysisState().DataFilePath,
              (QFileInfo(FixtureDir()).canonicalFilePath() + "/hourly.txt").toStdString());
}

TEST_F(WizardTest, DataOnlyLeadsToTheSpacingPageThenToPeriodAndCycles)
{
    chooseFile("hourly.txt");
    click("Command3_3");
    EXPECT_FALSE(form->analysisState().HasTimeMarks);
    EXPECT_EQ(shownPages(), QStringList({"Frame8", "Frame9"}));
    EXPECT_EQ(text("Text4"), QStringLiteral("6"));
    EXPECT_EQ(text("Text11"), QStringLiteral("0"));
    click("Command6");
    EXPECT_EQ(shownPages(), QStringList({"Frame3", "Frame4", "Frame9"}));
    EXPECT_EQ(text("Text1"), QStringLiteral("24"));
}

TEST_F(WizardTest, TimesAndDataGoesStraightToPeriodAndCycles)
{
    chooseFile("timed.txt");
    click("Command3_2");
    EXPECT_TRUE(form->analysisState().HasTimeMarks);
    EXPECT_EQ(shownPages(), QStringList({"Frame3", "Frame4", "Frame9"}));
    EXPECT_EQ(text("Text1"), QStringLiteral("24"));
}

TEST_F(WizardTest, MoreThanOneCycleIsRefusedForFilesWithTimeMarks)
{
    chooseFile("timed.txt");
    click("Command3_2");
    click("Command3_4");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              (ShownMessage{"This option is not available for files containing time units.", "Sorry"}));
    EXPECT_EQ(shownPages(), QStringList({"Frame3", "Frame4", "Frame9"}));
    EXPECT_EQ(form->analysisState().CycleMode, CycleMode::Unset);
}

TEST_F(WizardTest, MoreThanOneCycleOpensTheAveragingPage)
{
    valuesOnlyToPeriod("cycles.txt", "60");
    click("Command3_4");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(form->analysisState().CycleMode, CycleMode::SeveralCycles);
    EXPECT_EQ(shownPages(), QStringList({"Frame9", "Frame11"}));
    EXPECT_EQ(focused(), QStringLiteral("Text6"));
    EXPECT_EQ(text("Text6"), QStringLiteral("1"));
    EXPECT_EQ(text("Text7"), QStringLiteral("0"));
}

TEST_F(WizardTest, SpacingBoxRemembersTheLastGoodSpacingTyped)
{
    valuesOnlyToPeriod("hourly.txt", "7.5");
    EXPECT_DOUBLE_EQ(form->analysisState().SpacingHours, 7.5 / 60);
    click("Command3_5"); // 24 h at 7.5 min needs 192 values: refused, back at the start
    ASSERT_EQ(shownPages(), QStringList({"Frame1", "Frame9"}));
    chooseFile("hourly.txt");
    click("Command3_3");
    EXPECT_EQ(text("Text4"), QStringLiteral("7.5"));
    // Text that is not a number leaves the spacing as it was.
    type("Text4", "abc");
    click("Text11");
    EXPECT_DOUBLE_EQ(form->analysisState().SpacingHours, 7.5 / 60);
    type("Text4", "7.5");
    click("Command6");
    click("Command3_5"); // refused again
    // An analysis with time marks writes 60 into the box, not into the spacing.
    readTimedFile("timed.txt");
    click("Command1");
    ASSERT_TRUE(shown("Frame6"));
    EXPECT_EQ(text("Text4"), QStringLiteral("60"));
    click("Command2_0");
    chooseFile("hourly.txt");
    click("Command3_3");
    EXPECT_EQ(text("Text4"), QStringLiteral("7.5"));
}

TEST_F(WizardTest, SpacingBoxSpeaksTheUsersLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    valuesOnlyToPeriod("hourly.txt", "7,5");
    EXPECT_DOUBLE_EQ(form->analysisState().SpacingHours, 7.5 / 60);
    click("Command3_5"); // the reader reads "7,5" as 7 minutes: too few values
    chooseFile("hourly.txt");
    click("Command3_3");
    EXPECT_EQ(text("Text4"), QStringLiteral("7,5"));
    QLocale::setDefault(saved);
}

TEST_F(WizardTest, PeriodBoxRemembersTheLastTextTyped)
{
    chooseFile("timed.txt");
    click("Command3_2");
    type("Text1", "23.5");
    click("Command3_4"); // refused, but the box has lost the focus
    EXPECT_EQ(form->analysisState().PeriodText, "23.5");
    click("Command3_5");
    ASSERT_TRUE(shown("Frame5"));
    click("Command1");
    click("Command2_0");
    click("Command3_1");
    EXPECT_EQ(text("Text1"), QStringLiteral("23.5"));
}

TEST_F(WizardTest, CriterionRowFollowsTheTickAndSurvivesANewAnalysis)
{
    readOneCycleOfValues("hourly.txt", "60");
    ASSERT_TRUE(shown("Frame5"));
    for (const char* name : {"Label15", "Text10", "Label16"})
        EXPECT_FALSE(shown(name)) << name;
    click("Check1");
    for (const char* name : {"Label15", "Text10", "Label16"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(text("Text10"), QStringLiteral("20"));
    click("Check1");
    EXPECT_FALSE(shown("Text10"));
    // The keyboard's change counts as the user's too.
    widget("Check1")->setFocus();
    key("Check1", Qt::Key_Space);
    EXPECT_TRUE(shown("Text10"));
    type("Text10", "35");
    click("Command1");
    click("Command2_0");
    EXPECT_EQ(shownPages(), QStringList({"Frame1", "Frame9"}));
    EXPECT_EQ(focused(), QStringLiteral("Command3_0"));
    readOneCycleOfValues("hourly.txt", "60");
    EXPECT_TRUE(find<QCheckBox>("Check1")->isChecked());
    EXPECT_TRUE(shown("Text10"));
    EXPECT_EQ(text("Text10"), QStringLiteral("35"));
}

} // namespace

} // namespace korvel::test
