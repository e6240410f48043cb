// The manual entry page driven by key releases and mouse presses.

#include "WizardFixture.h"

#include <ostream>
#include <QListWidget>
#include <QTest>

namespace korvel::test {

namespace {

// Works the manual entry page through its widgets and checks lists, counters, focus, visible pages
// and messages. SetUp opens the page with Command3_1, so the tests begin with two lists that hold
// nothing but the blank append slot. Numbers typed into Text8 or Text9 are committed by a key into
// List1 or List2 and read back with entries() and selected(). Command8 then accepts both columns
// and Command9 asks whether to discard them. The parameterized suites build on the same fixture,
// and their PrintTo functions label a failing case.
class ManualEntryTest : public WizardTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base one has to be called by hand,
        // and before the click that builds on it.
        WizardTest::SetUp();
        click("Command3_1");
    }

    // Returns every row from top to bottom, the append slot " " included, so n committed numbers
    // give n + 1 strings.
    QStringList entries(const QString& list) const
    {
        QStringList out;
        auto* view = find<QListWidget>(list);
        for (int i = 0; i < view->count(); ++i)
            out.append(view->item(i)->text());
        return out;
    }
    // Rows count from 0; Qt reports -1 when there is no current row.
    int selected(const QString& list) const { return find<QListWidget>(list)->currentRow(); }
};

TEST_F(ManualEntryTest, StartsWithEmptyColumnsAndTheFocusInTheTimeBox)
{
    // Opening the page is enough to set the data source and the time mark flag; nothing has been
    // typed yet.
    EXPECT_EQ(form->analysisState().DataSource, DataSource::Keyboard);
    EXPECT_TRUE(form->analysisState().HasTimeMarks);
    // The blank page stays under the entry page.
    EXPECT_EQ(shownPages(), QStringList({"Frame3", "Frame9", "Frame12"}));
    for (const char* list : {"List1", "List2"}) {
        EXPECT_EQ(entries(list), QStringList{" "});
        EXPECT_EQ(selected(list), 0);
    }
    // The two counter labels start blank rather than at "Time: 0" and "Value: 0".
    for (const char* name : {"Text8", "Text9", "Label12", "Label13"})
        EXPECT_EQ(text(name), QString()) << name;
    EXPECT_EQ(text("Text1"), QStringLiteral("24"));
    EXPECT_EQ(focused(), QStringLiteral("Text8"));
}

struct CommitKey
{
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // free of spaces and punctuation.
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const CommitKey& k, std::ostream* os)
{
    *os << k.name;
}

class CommitKeyTest : public ManualEntryTest, public ::testing::WithParamInterface<CommitKey>
{
};

// The number is read from the front of the text and written back in short form: "8.50abc" is
// stored as 8.5 and "7.0" as 7.
TEST_P(CommitKeyTest, ReleasingTheKeyCommitsTheTypedNumber)
{
    QTest::keyClicks(widget("Text8"), "8.50abc");
    key("Text8", GetParam().key, GetParam().modifiers);
    EXPECT_EQ(entries("List1"), QStringList({"8.5", " "}));
    // The selection moves on to the append slot, now row 1, so the next number is added and does
    // not replace 8.5.
    EXPECT_EQ(selected("List1"), 1);
    EXPECT_EQ(text("Text8"), QString());
    EXPECT_EQ(text("Label12"), QStringLiteral("Time: 1"));
    EXPECT_EQ(focused(), QStringLiteral("Text8"));
    QTest::keyClicks(widget("Text9"), "7.0");
    key("Text9", GetParam().key, GetParam().modifiers);
    EXPECT_EQ(entries("List2"), QStringList({"7", " "}));
    EXPECT_EQ(text("Label13"), QStringLiteral("Value: 1"));
}

// Control+J is the keyboard's line feed, and the keypad's Enter carries KeypadModifier. Down
// commits too, whereas Up does not, as the next test shows.
INSTANTIATE_TEST_SUITE_P(Keys, CommitKeyTest,
                         ::testing::Values(CommitKey{"Return", Qt::Key_Return, Qt::NoModifier},
                                           CommitKey{"Enter", Qt::Key_Enter, Qt::KeypadModifier},
                                           CommitKey{"LineFeed", Qt::Key_J, Qt::ControlModifier},
                                           CommitKey{"Down", Qt::Key_Down, Qt::NoModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManualEntryTest, OtherKeysCommitNothing)
{
    QTest::keyClicks(widget("Text8"), "8");
    key("Text8", Qt::Key_Up);
    key("Text8", Qt::Key_Tab);
    EXPECT_EQ(entries("List1"), QStringList{" "});
}

// The Enter that closes a message box is pressed there; its release, arriving in the
// box the focus returns to, must not commit again (it would reopen the box at once).
TEST_F(ManualEntryTest, AReleaseWithoutItsPressCommitsNothing)
{
    QTest::keyClicks(widget("Text8"), "8");
    QTest::keyRelease(widget("Text8"), Qt::Key_Return);
    // The press goes to one box and the release to the other, so a press seen in Text9 must not
    // count for Text8.
    QTest::keyPress(widget("Text9"), Qt::Key_Return);
    QTest::keyRelease(widget("Text8"), Qt::Key_Return);
    EXPECT_EQ(entries("List1"), QStringList{" "});

    // A press and release in the same box still commit, and the 8 has survived the two stray
    // releases.
    key("Text8", Qt::Key_Return);
    EXPECT_EQ(entries("List1"), QStringList({"8", " "}));
}

// Text that holds no number counts as 0, which lies below the period of 24 the page starts with.
TEST_F(ManualEntryTest, EmptyBoxesCommitZero)
{
    key("Text8", Qt::Key_Return);
    key("Text9", Qt::Key_Return);
    EXPECT_EQ(entries("List1"), QStringList({"0", " "}));
    EXPECT_EQ(entries("List2"), QStringList({"0", " "}));
}

struct TimeCase
{
    const char* period;
    const char* time;
    bool accepted;
};

void PrintTo(const TimeCase& c, std::ostream* os)
{
    *os << "period " << c.period << ", time " << c.time;
}

class TimeAgainstPeriodTest : public ManualEntryTest, public ::testing::WithParamInterface<TimeCase>
{
};

TEST_P(TimeAgainstPeriodTest, ATimeMustLieBelowThePeriodInTheBox)
{
    type("Text1", GetParam().period); // not left: the box is read as it stands
    QTest::keyClicks(widget("Text8"), GetParam().time);
    // The box is emptied only once the message has been answered.
    QString behindTheMessage;
    // When key() is done the box is already empty, so the text has to be captured from inside the
    // hook.
    messages.whileShown = [&] { behindTheMessage = text("Text8"); };
    key("Text8", Qt::Key_Return);
    if (GetParam().accepted) {
        EXPECT_TRUE(messages.shown.empty());
        // The accepted time plus the append slot.
        EXPECT_EQ(entries("List1").size(), 2);
        return;
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (ShownMessage{"Time cannot be greater than Period.", "Inconsistency"}));
    // The message comes up after the key has added its line break, so the box holds for example
    // "24\r\n".
    EXPECT_EQ(behindTheMessage, QString::fromLatin1(GetParam().time) + QStringLiteral("\r\n"));
    EXPECT_EQ(entries("List1"), QStringList{" "});
    EXPECT_EQ(text("Text8"), QString());
    EXPECT_EQ(text("Label12"), QString());
    // The focus goes to the period box, not back to the time box.
    EXPECT_EQ(focused(), QStringLiteral("Text1"));
}

// The bound is strict: 24 against 24 is refused, 23.5 passes. A negative time passes as well. A
// period of "x" counts as 0, so even time 0 is not below it.
INSTANTIATE_TEST_SUITE_P(Times, TimeAgainstPeriodTest,
                         ::testing::Values(TimeCase{"24", "24", false}, TimeCase{"24", "23.5", true},
                                           TimeCase{"24", "-3", true}, TimeCase{"12", "13", false},
                                           TimeCase{"x", "0", false}));

TEST_F(ManualEntryTest, APressLoadsAnEntryAndTheNextCommitReplacesIt)
{
    typeEntries("Text8", {"6", "12", "18", "20"});
    pressListRow("List1", 1);
    EXPECT_EQ(text("Text8"), QStringLiteral("12"));
    type("Text8", "7");
    key("Text8", Qt::Key_Return);
    EXPECT_EQ(entries("List1"), QStringList({"6", "7", "18", "20", " "}));
    EXPECT_EQ(selected("List1"), 1);
    // A replaced entry stays selected and loaded, unlike an appended one, which empties the box.
    // That is why the 8 typed next replaces the 7 in row 1 and the count stays at 4.
    EXPECT_EQ(text("Text8"), QStringLiteral("7"));
    EXPECT_EQ(text("Label12"), QStringLiteral("Time: 4"));
    type("Text8", "8");
    key("Text8", Qt::Key_Return);
    EXPECT_EQ(entries("List1"), QStringList({"6", "8", "18", "20", " "}));
}

// Row 1 is the slot below the 5. Its blank is loaded as it stands, reads as 0 when committed, and
// a new slot follows it.
TEST_F(ManualEntryTest, APressOnTheAppendSlotLoadsABlankThatCommitsZero)
{
    typeEntries("Text9", {"5"});
    pressListRow("List2", 1);
    EXPECT_EQ(text("Text9"), QStringLiteral(" "));
    key("Text9", Qt::Key_Return);
    EXPECT_EQ(entries("List2"), QStringList({"5", "0", " "}));
}

TEST_F(ManualEntryTest, DeleteRemovesTheSelectedEntryButNotTheAppendSlot)
{
    typeEntries("Text8", {"6", "12", "18"});
    pressListRow("List1", 1);
    key("List1", Qt::Key_Delete);
    EXPECT_EQ(entries("List1"), QStringList({"6", "18", " "}));
    // After a deletion the selection jumps to the append slot, row 2 here, not to the neighbouring
    // entry.
    EXPECT_EQ(selected("List1"), 2);
    EXPECT_EQ(text("Text8"), QString());
    EXPECT_EQ(text("Label12"), QStringLiteral("Time: 2"));
    EXPECT_EQ(focused(), QStringLiteral("Text8"));
    pressListRow("List1", 2);
    key("List1", Qt::Key_Delete);
    EXPECT_EQ(entries("List1"), QStringList({"6", "18", " "}));
    // The keyboard moves the selection as well.
    widget("List1")->setFocus();
    // Up moves from the slot in row 2 to the 18 in row 1, which Delete then removes.
    key("List1", Qt::Key_Up);
    key("List1", Qt::Key_Delete);
    EXPECT_EQ(entries("List1"), QStringList({"6", " "}));
}

struct Refused
{
    const char* name;
    QStringList times, values;
    ShownMessage message;
};

void PrintTo(const Refused& r, std::ostream* os)
{
    *os << r.name;
}

class RefusedDataTest : public ManualEntryTest, public ::testing::WithParamInterface<Refused>
{
};

TEST_P(RefusedDataTest, OkTellsWhyAndThePageStays)
{
    typeEntries("Text8", GetParam().times);
    typeEntries("Text9", GetParam().values);
    click("Command8");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], GetParam().message);
    EXPECT_EQ(shownPages(), QStringList({"Frame3", "Frame9", "Frame12"}));
    // The refusal keeps the typed times: all of them plus the append slot are still listed.
    EXPECT_EQ(entries("List1").size(), GetParam().times.size() + 1);
}

// A single pair trivially has equal values too, so the OnePair case also settles that the message
// about the number of pairs wins.
INSTANTIATE_TEST_SUITE_P(
    Accept, RefusedDataTest,
    ::testing::Values(
        Refused{"ColumnsDiffer",
                {"6", "12", "18"},
                {"1", "2"},
                {"The two columns do not have the same number of elements.", "Error"}},
        Refused{"OnePair", {"6"}, {"1"}, {"At least two data pairs are needed for an analysis.", "Error"}},
        Refused{"AllValuesEqual",
                {"6", "12"},
                {"3", "3"},
                {"All data values are equal; at least two different values are needed for an "
                 "analysis.",
                 "Error"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ManualEntryTest, TheColumnMessageMovesTheFocusToTheTimeList)
{
    // Two times against no values at all make the columns differ.
    typeEntries("Text8", {"6", "12"});
    click("Command8");
    EXPECT_EQ(focused(), QStringLiteral("List1"));
}

TEST_F(ManualEntryTest, OkSummarisesThePairsOnConfirmParameters)
{
    typeEntries("Text8", {"6", "12", "18"});
    typeEntries("Text9", {"1", "2", "6"});
    click("Command8");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(shownPages(), QStringList({"Frame5", "Frame9"}));
    // The mean is (1 + 2 + 6) / 3 = 3.0, and the amplitude is half the range, (6 - 1) / 2 = 2.5.
    EXPECT_EQ(text("Text2_0"), QStringLiteral("3.0"));
    EXPECT_EQ(text("Text2_1"), QStringLiteral("2.5"));
    const AnalysisState& state = form->analysisState();
    EXPECT_EQ(state.PointCount, 3);
    // Time marks are indexed from 0, so index 2 is the third time.
    EXPECT_EQ(state.TimeMarks.at(2L), 18);
    // The mean shown in Text2_0 is not kept in the state at this stage.
    EXPECT_EQ(state.MeanValue, 0);
}

TEST_F(ManualEntryTest, CancelAsksAndOnlyYesDiscards)
{
    typeEntries("Text8", {"6"});
    // No answer is queued for this first question, which counts as a no: page and data stay.
    click("Command9");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (ShownMessage{"Discard data?", "Query", true}));
    EXPECT_EQ(shownPages(), QStringList({"Frame3", "Frame9", "Frame12"}));
    EXPECT_EQ(entries("List1"), QStringList({"6", " "}));

    messages.answers = {true};
    click("Command9");
    EXPECT_EQ(shownPages(), QStringList({"Frame1", "Frame9"}));
    EXPECT_EQ(focused(), QStringLiteral("Command3_0"));
    // Opening the page again shows that the entries are gone, not merely hidden.
    click("Command3_1");
    EXPECT_EQ(entries("List1"), QStringList{" "});
    EXPECT_EQ(text("Label12"), QString());
}

TEST_F(ManualEntryTest, ThePeriodTypedHereIsOfferedAgain)
{
    type("Text1", "12");
    // The click takes the focus out of Text1, and leaving that box is what stores the period.
    // Text8 is a scroll area, whose mouse events go to its viewport child, so the click is aimed
    // there.
    QTest::mouseClick(find<QWidget>("Text8")->findChild<QWidget*>("qt_scrollarea_viewport"), Qt::LeftButton);
    EXPECT_EQ(form->analysisState().PeriodText, "12");
    messages.answers = {true};
    click("Command9");
    click("Command3_1");
    // The period outlives the discarded entries.
    EXPECT_EQ(text("Text1"), QStringLiteral("12"));
}

} // namespace

} // namespace korvel::test
