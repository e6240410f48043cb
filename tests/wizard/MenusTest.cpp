// Help, About and Exit.

#include "wizard/Version.h"
#include "WizardFixture.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>

namespace korvel::test {

namespace {

// Finds the menu actions by object name, triggers them and checks what the user gets. Help and
// About each put one message into messages.shown, while Exit leaves its code in exit.codes. Two
// tests first open the manual entry page and type into it, to show that Help and About disturb
// nothing and that Exit does not ask about entered data.
QAction* action(Form1& form, const char* name)
{
    auto* a = form.findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
}

TEST_F(WizardTest, TheMenuBarHoldsFileHelpAndAbout)
{
    QStringList captions;
    for (QAction* a : form->menuBar()->actions())
        captions.append(a->text());
    EXPECT_EQ(captions, QStringList({"&File", "&Help", "A&bout"}));
    // Looks at first entries only, so File must stay the first menu and Exit its first item.
    EXPECT_EQ(form->menuBar()->actions().front()->menu()->actions().front()->text(), QStringLiteral("E&xit"));
}

TEST_F(WizardTest, HelpShowsTheThreeParagraphs)
{
    action(*form, "Menu_Help")->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Help"));
    // The text is compared as a whole, with its "\n\r" breaks and the space before the first one.
    // Adjacent literals are joined as they stand, so each piece needs its trailing space.
    EXPECT_EQ(
        messages.shown[0].text,
        QStringLiteral(
            "The program will compute the acrophase of a circadian rhythm (in hours) with the 95% "
            "confidence interval and an index of goodness of fit. The index varies from 0 (best) to 1 "
            "(worst). If you wish, the program may also compute the 'threshold of rise' of the wave, "
            "according to a criterion chosen by you. \n\r\n\r"
            "If the file contains more than one circadian cycle, you have the option of averaging the "
            "multiple cycles or analyzing a one-cycle segment of the data. If you average multiple "
            "cycles, the program will calculate the mean and amplitude of the averaged wave (with "
            "confidence intervals).\n\r\n\r"
            "You may enter data manually or load them from disk. If loading from disk, the file must be "
            "in ASCII (text) format. You will be asked whether the file contains only data or also time "
            "units. If the file contains time units, these must precede each data point (separated by a "
            "blank space) and must be in hours (from 0.0 to 23.9 h). Mean and amplitude cannot be "
            "computed if the data file contains time units.\n\r"));
}

TEST_F(WizardTest, AboutShowsProgramAndVersions)
{
    action(*form, "Menu_About")->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("About"));
    // The version and date macros are string literals joined in by the compiler, so a new release
    // needs no change here.
    EXPECT_EQ(messages.shown[0].text,
              QStringLiteral("  PROGRAM: Korvel.exe\r\n\r\n"
                             "  FIRST VERSION: 1.0.0 (Dec. 2026)\r\n\r\n"
                             "  CURRENT VERSION: " KORVEL_VERSION " (" KORVEL_RELEASE_DATE ")\r\n\r\n"));
}

TEST_F(WizardTest, HelpAndAboutLeaveAHalfFilledPageAsItWas)
{
    click("Command3_1");
    typeEntries("Text8", {"6"});
    // Leaves a 7 typed but not committed, the state most easily lost when the focus moves to a
    // message and back.
    QTest::keyClicks(widget("Text8"), "7");
    action(*form, "Menu_Help")->trigger();
    action(*form, "Menu_About")->trigger();
    EXPECT_EQ(shownPages(), QStringList({"Frame3", "Frame9", "Frame12"}));
    EXPECT_EQ(text("Text8"), QStringLiteral("7"));
    EXPECT_EQ(focused(), QStringLiteral("Text8"));
    EXPECT_TRUE(exit.codes.empty());
}

// Cancel on the entry page asks before it discards data; Exit ends with code 0 and asks nothing.
TEST_F(WizardTest, ExitEndsTheProgramWithoutAQuestion)
{
    click("Command3_1");
    typeEntries("Text8", {"6"});
    action(*form, "Menu_Exit")->trigger();
    EXPECT_EQ(exit.codes, std::vector<int>{0});
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WizardTest, AltHOpensHelpFromTheKeyboard)
{
    // The shortcut comes from the ampersand in the caption "&Help"; the key goes to the form
    // itself, not to the menu bar.
    QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Help"));
}

} // namespace

} // namespace korvel::test
