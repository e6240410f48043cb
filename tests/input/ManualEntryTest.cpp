#include "input/ManualEntry.h"

#include "analysis/MethodSeries.h"
#include "state/TypedNumber.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace korvel {
namespace {

using Entries = std::vector<std::string>;

const Message TimeMessage{"Time cannot be greater than Period.", "Inconsistency"};
const Message ColumnMessage{"The two columns do not have the same number of elements.", "Error"};

// A column holding the given committed numbers, the append slot selected.
EntryColumn column(const std::string& prefix, const std::vector<double>& numbers)
{
    EntryColumn c(prefix);
    for (double x : numbers)
        c.Commit(x);
    return c;
}

TEST(EntryColumnTest, PrepareLeavesOnlyTheSelectedAppendSlot)
{
    EntryColumn fresh("Time: ");
    EntryColumn used = column("Time: ", {1, 2, 3});
    used.select(1);
    used.setEditText("9");
    used.Prepare();
    for (const EntryColumn* c : {&fresh, &used}) {
        EXPECT_EQ(c->entries(), Entries{" "});
        EXPECT_EQ(c->selected(), 0);
        EXPECT_TRUE(c->appendSlotSelected());
        EXPECT_EQ(c->editText(), "");
        EXPECT_EQ(c->counter(), "");
    }
}

TEST(EntryColumnTest, SelectClampsToAnExistingEntry)
{
    EntryColumn c = column("Value: ", {1, 2});
    c.select(-4);
    EXPECT_EQ(c.selected(), 0);
    c.select(17);
    EXPECT_EQ(c.selected(), 2);
}

// One commit on a column that already holds the time or value 1, the append slot
// selected. A refused time leaves the column as it was, with the edit text emptied.
struct CommitCase
{
    bool timeColumn;
    std::string periodText;
    std::string editText;
    std::string committed; // "" when refused
};

void PrintTo(const CommitCase& tc, std::ostream* os)
{
    *os << (tc.timeColumn ? "time" : "value") << " '" << tc.editText << "' period '" << tc.periodText << "'";
}

class CommitEntryTest : public ::testing::TestWithParam<CommitCase>
{
};

TEST_P(CommitEntryTest, AppendsOrRefuses)
{
    const CommitCase& tc = GetParam();
    const std::string prefix = tc.timeColumn ? "Time: " : "Value: ";
    EntryColumn c = column(prefix, {1});
    c.setEditText(tc.editText);

    const CommitResult result = CommitEntry(c, tc.timeColumn, ParseTypedNumber(tc.periodText));

    EXPECT_EQ(c.editText(), "");
    if (tc.committed.empty()) {
        EXPECT_EQ(result.outcome, CommitOutcome::TimeNotBelowPeriod);
        EXPECT_EQ(result.message, TimeMessage);
        EXPECT_EQ(c.entries(), (Entries{"1", " "}));
        EXPECT_EQ(c.selected(), 1);
        EXPECT_EQ(c.counter(), prefix + "1");
    } else {
        EXPECT_EQ(result.outcome, CommitOutcome::Committed);
        EXPECT_FALSE(result.message);
        EXPECT_EQ(c.entries(), (Entries{"1", tc.committed, " "}));
        EXPECT_EQ(c.selected(), 2);
        EXPECT_EQ(c.counter(), prefix + "2");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommitEntryTest,
                         ::testing::Values(
                             // number forms
                             CommitCase{true, "24", "8", "8"}, CommitCase{true, "24", "8.50abc", "8.5"},
                             CommitCase{true, "24", "7.0", "7"}, CommitCase{true, "24", ".5", "0.5"},
                             CommitCase{true, "24", "abc", "0"}, CommitCase{true, "24", "", "0"},
                             CommitCase{true, "24", " ", "0"},
                             // the box of a multi-line edit after Enter: CR ends the number
                             CommitCase{true, "24", "8.5\r\n", "8.5"}, CommitCase{true, "24", "1\r\n2", "1"},
                             CommitCase{false, "24", "", "0"}, CommitCase{false, "24", "-12.25", "-12.25"},
                             // the period test, against the period box's text of the moment
                             CommitCase{true, "24", "24", ""}, CommitCase{true, "24", "24.0001", ""},
                             CommitCase{true, "24", "23.5", "23.5"}, CommitCase{true, "24", "-3", "-3"},
                             CommitCase{true, "12\r\n", "12", ""}, CommitCase{true, "abc", "0", ""},
                             CommitCase{true, "abc", "", ""}, CommitCase{true, "abc", "5", ""},
                             CommitCase{true, "abc", "-0.5", "-0.5"},
                             // values are never tested
                             CommitCase{false, "24", "24", "24"}, CommitCase{false, "abc", "1000", "1000"}));

TEST(CommitEntryTest, ANumberTooLargeForADoubleIsRefusedInBothColumns)
{
    for (const bool timeColumn : {true, false}) {
        EntryColumn c = column(timeColumn ? "Time: " : "Value: ", {1});
        c.setEditText(std::string(400, '9'));

        const CommitResult result = CommitEntry(c, timeColumn, 24);

        EXPECT_EQ(result.outcome, CommitOutcome::NumberTooLarge);
        EXPECT_EQ(result.message, (Message{"The number is too large.", "Error"}));
        EXPECT_EQ(c.entries(), (Entries{"1", " "}));
        EXPECT_EQ(c.editText(), "");
    }
}

TEST(EntryColumnTest, ReplacingTheSecondOfFourKeepsItSelected)
{
    EntryColumn c = column("Time: ", {6, 12, 18, 22});
    c.select(1);
    c.Load();
    EXPECT_EQ(c.editText(), "12");

    c.setEditText("7");
    EXPECT_EQ(CommitEntry(c, true, 24).outcome, CommitOutcome::Committed);
    EXPECT_EQ(c.entries(), (Entries{"6", "7", "18", "22", " "}));
    EXPECT_EQ(c.selected(), 1);
    EXPECT_EQ(c.editText(), "7");
    EXPECT_EQ(c.counter(), "Time: 4");

    // Still on that entry: the next commit replaces it again.
    c.setEditText("9");
    CommitEntry(c, true, 24);
    EXPECT_EQ(c.entries(), (Entries{"6", "9", "18", "22", " "}));
    EXPECT_EQ(c.selected(), 1);

    // A refused time on a selected entry changes nothing but the edit text.
    c.setEditText("30");
    EXPECT_EQ(CommitEntry(c, true, 24).outcome, CommitOutcome::TimeNotBelowPeriod);
    EXPECT_EQ(c.entries(), (Entries{"6", "9", "18", "22", " "}));
    EXPECT_EQ(c.selected(), 1);
    EXPECT_EQ(c.editText(), "");

    // Appending resumes once the append slot is selected.
    c.select(4);
    c.setEditText("23");
    CommitEntry(c, true, 24);
    EXPECT_EQ(c.entries(), (Entries{"6", "9", "18", "22", "23", " "}));
    EXPECT_EQ(c.selected(), 5);
    EXPECT_EQ(c.counter(), "Time: 5");
}

TEST(EntryColumnTest, DeleteRemovesTheSelectedEntryButNotTheAppendSlot)
{
    EntryColumn c = column("Value: ", {1, 2, 3});
    c.select(3);
    c.setEditText("kept");
    EXPECT_FALSE(c.Delete());
    EXPECT_EQ(c.entries(), (Entries{"1", "2", "3", " "}));
    EXPECT_EQ(c.editText(), "kept");
    EXPECT_EQ(c.counter(), "Value: 3");

    c.select(0);
    c.Load();
    EXPECT_TRUE(c.Delete());
    EXPECT_EQ(c.entries(), (Entries{"2", "3", " "}));
    EXPECT_EQ(c.editText(), "");
    EXPECT_EQ(c.counter(), "Value: 2");
    EXPECT_EQ(c.selected(), 2);
    EXPECT_TRUE(c.appendSlotSelected());

    // Deleting the only entry shows the count 0, not an empty counter.
    EntryColumn single = column("Time: ", {5});
    single.select(0);
    EXPECT_TRUE(single.Delete());
    EXPECT_EQ(single.entries(), Entries{" "});
    EXPECT_EQ(single.counter(), "Time: 0");
}

TEST(EntryColumnTest, LoadingTheAppendSlotGivesABlankThatCommitsZero)
{
    EntryColumn c = column("Time: ", {4});
    c.select(1);
    c.Load();
    EXPECT_EQ(c.editText(), " ");
    CommitEntry(c, true, 24);
    EXPECT_EQ(c.entries(), (Entries{"4", "0", " "}));
    EXPECT_EQ(c.counter(), "Time: 2");
}

TEST(EntryColumnTest, AppendingBeyondTheArraysIsRefusedButReplacingIsNot)
{
    std::vector<double> numbers(MaxPoints + 1);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = static_cast<double>(i % 24);
    EntryColumn c = column("Time: ", numbers);
    ASSERT_EQ(c.committedCount(), 4801);

    c.setEditText("5");
    const CommitResult full = CommitEntry(c, true, 24);
    EXPECT_EQ(full.outcome, CommitOutcome::ColumnFull);
    ASSERT_TRUE(full.message);
    EXPECT_EQ(full.message->title, "Error");
    EXPECT_NE(full.message->text.find("4801"), std::string::npos);
    EXPECT_EQ(c.committedCount(), 4801);
    EXPECT_EQ(c.entries().back(), " ");
    EXPECT_EQ(c.editText(), "");
    EXPECT_EQ(c.counter(), "Time: 4801");

    // The period test still comes first.
    c.setEditText("25");
    EXPECT_EQ(CommitEntry(c, true, 24).outcome, CommitOutcome::TimeNotBelowPeriod);

    c.select(0);
    c.setEditText("5");
    EXPECT_EQ(CommitEntry(c, true, 24).outcome, CommitOutcome::Committed);
    EXPECT_EQ(c.entries().front(), "5");

    c.Delete();
    c.setEditText("6");
    EXPECT_EQ(CommitEntry(c, true, 24).outcome, CommitOutcome::Committed);
    EXPECT_EQ(c.committedCount(), 4801);
    EXPECT_EQ(c.entries()[4800], "6");
}

// A state that an earlier analysis left behind, to show what OK writes and what a
// refusal leaves alone.
AnalysisState earlierState()
{
    AnalysisState s;
    s.DataSource = DataSource::Disk;
    s.HasTimeMarks = false;
    s.ReportHeader = "earlier";
    s.PointCount = 7;
    s.ValueSum = 70;
    s.MinValue = -1.5;
    s.MaxValue = 1.5;
    s.MeanValue = 0;
    for (long i = 0; i < 8; ++i) {
        s.Values.at(i) = 100 + static_cast<double>(i);
        s.TimeMarks.at(i) = 0.5 * static_cast<double>(i);
    }
    return s;
}

void expectUntouched(const AnalysisState& s)
{
    const AnalysisState e = earlierState();
    EXPECT_EQ(s.DataSource, e.DataSource);
    EXPECT_EQ(s.HasTimeMarks, e.HasTimeMarks);
    EXPECT_EQ(s.ReportHeader, e.ReportHeader);
    EXPECT_EQ(s.PointCount, e.PointCount);
    EXPECT_EQ(s.ValueSum, e.ValueSum);
    EXPECT_EQ(s.MinValue, e.MinValue);
    EXPECT_EQ(s.MaxValue, e.MaxValue);
    EXPECT_EQ(s.MeanValue, e.MeanValue);
    for (long i = 0; i < 8; ++i) {
        EXPECT_EQ(s.Values.at(i), e.Values.at(i)) << i;
        EXPECT_EQ(s.TimeMarks.at(i), e.TimeMarks.at(i)) << i;
    }
}

struct RefusalCase
{
    std::vector<double> times;
    std::vector<double> values;
    AcceptOutcome outcome;
    std::string textPart; // a word the message must hold
};

void PrintTo(const RefusalCase& tc, std::ostream* os)
{
    *os << tc.times.size() << " times, " << tc.values.size() << " values, '" << tc.textPart << "'";
}

class AcceptRefusalTest : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(AcceptRefusalTest, LeavesTheStateAndTheColumnsAlone)
{
    const RefusalCase& tc = GetParam();
    const EntryColumn times = column("Time: ", tc.times);
    const EntryColumn values = column("Value: ", tc.values);
    AnalysisState state = earlierState();

    const AcceptResult result = AcceptManualData(times, values, state, PrepareMethodSeries);

    EXPECT_EQ(result.outcome, tc.outcome);
    ASSERT_TRUE(result.message);
    EXPECT_EQ(result.message->title, "Error");
    EXPECT_NE(result.message->text.find(tc.textPart), std::string::npos) << result.message->text;
    EXPECT_FALSE(result.summaryTexts);
    expectUntouched(state);
    EXPECT_EQ(times.committedCount(), static_cast<int>(tc.times.size()));
    EXPECT_EQ(values.committedCount(), static_cast<int>(tc.values.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptRefusalTest,
    ::testing::Values(RefusalCase{{6, 12, 18}, {1, 2}, AcceptOutcome::ColumnsDiffer, ColumnMessage.text},
                      RefusalCase{{6}, {1, 2}, AcceptOutcome::ColumnsDiffer, ColumnMessage.text},
                      RefusalCase{{}, {}, AcceptOutcome::TooFewPairs, "two"},
                      RefusalCase{{6}, {1}, AcceptOutcome::TooFewPairs, "two"},
                      RefusalCase{{6, 12, 18}, {4, 4, 4}, AcceptOutcome::AllValuesEqual, "equal"},
                      RefusalCase{{6, 12}, {0, 0}, AcceptOutcome::AllValuesEqual, "equal"},
                      // distinct, but the sum of squares overflows
                      RefusalCase{{6, 12}, {1e200, -1e200}, AcceptOutcome::AllValuesEqual, "standardised"},
                      // the half range and the sum overflow before the squares do
                      RefusalCase{
                          {6, 12}, {1.7e308, -1.7e308}, AcceptOutcome::AllValuesEqual, "standardised"},
                      RefusalCase{{6, 12}, {1e308, 1.5e308}, AcceptOutcome::AllValuesEqual, "standardised"}));

TEST(AcceptManualDataTest, TheColumnMessageIsExact)
{
    AnalysisState state;
    const AcceptResult result = AcceptManualData(column("Time: ", {6, 12, 18}), column("Value: ", {1, 2}),
                                                 state, PrepareMethodSeries);
    EXPECT_EQ(result.message, ColumnMessage);
}

TEST(AcceptManualDataTest, FillsSummarisesAndStandardisesTheTypedPairs)
{
    AnalysisState state = earlierState();
    const AcceptResult result = AcceptManualData(column("Time: ", {6, 12, 18}), column("Value: ", {1, 2, 6}),
                                                 state, PrepareMethodSeries);

    ASSERT_EQ(result.outcome, AcceptOutcome::Accepted);
    EXPECT_FALSE(result.message);
    ASSERT_TRUE(result.summaryTexts);
    EXPECT_EQ(result.summaryTexts->mean, "3.0");
    EXPECT_EQ(result.summaryTexts->amplitude, "2.5");
    EXPECT_EQ(state.ReportHeader, " \n\rMean: 3.0\r\nAmplitude: 2.5\r\n");
    EXPECT_EQ(state.DataSource, DataSource::Keyboard);
    EXPECT_TRUE(state.HasTimeMarks);
    EXPECT_EQ(state.PointCount, 3);
    EXPECT_EQ(state.ValueSum, 9);
    EXPECT_EQ(state.TimeMarks.at(0L), 6);
    EXPECT_EQ(state.TimeMarks.at(1L), 12);
    EXPECT_EQ(state.TimeMarks.at(2L), 18);

    // z-scores with the population standard deviation of 1, 2, 6: sqrt(14/3).
    const double sd = std::sqrt(14.0 / 3.0);
    EXPECT_DOUBLE_EQ(state.Values.at(0L), -2 / sd);
    EXPECT_DOUBLE_EQ(state.Values.at(1L), -1 / sd);
    EXPECT_DOUBLE_EQ(state.Values.at(2L), 3 / sd);
    EXPECT_DOUBLE_EQ(state.MinValue, -2 / sd);
    EXPECT_DOUBLE_EQ(state.MaxValue, 3 / sd);
    EXPECT_EQ(state.MeanValue, 0);

    // Beyond the series the earlier analysis' elements stay.
    EXPECT_EQ(state.Values.at(3L), 103);
    EXPECT_EQ(state.TimeMarks.at(3L), 1.5);
}

TEST(AcceptManualDataTest, TimesAreTakenAsTypedInListOrder)
{
    // Typed through the boxes: 24 is allowed below a period of 30 and stays 24;
    // negative and unordered times are kept; typed decimals come back unchanged.
    const std::vector<std::string> typed{"24", "-3", "0.1", "23.999999999999", "12.345678901234"};
    EntryColumn times("Time: ");
    EntryColumn values("Value: ");
    for (std::size_t i = 0; i < typed.size(); ++i) {
        times.setEditText(typed[i] + "\r\n");
        ASSERT_EQ(CommitEntry(times, true, 30).outcome, CommitOutcome::Committed) << typed[i];
        values.setEditText(std::to_string(i));
        CommitEntry(values, false, 30);
    }
    AnalysisState state;
    ASSERT_EQ(AcceptManualData(times, values, state, PrepareMethodSeries).outcome, AcceptOutcome::Accepted);
    EXPECT_EQ(state.PointCount, 5);
    for (std::size_t i = 0; i < typed.size(); ++i)
        EXPECT_EQ(state.TimeMarks.at(static_cast<long>(i)), ParseTypedNumber(typed[i])) << typed[i];
}

TEST(AcceptManualDataTest, AcceptsAFullColumnOfPairs)
{
    std::vector<double> times(MaxPoints + 1);
    std::vector<double> numbers(MaxPoints + 1);
    for (std::size_t i = 0; i < times.size(); ++i) {
        times[i] = static_cast<double>(i % 240) / 10;
        numbers[i] = static_cast<double>(i % 7);
    }
    AnalysisState state;
    const AcceptResult result
        = AcceptManualData(column("Time: ", times), column("Value: ", numbers), state, PrepareMethodSeries);
    ASSERT_EQ(result.outcome, AcceptOutcome::Accepted);
    EXPECT_EQ(state.PointCount, 4801);
    EXPECT_EQ(state.TimeMarks.at(4799L), 23.9);
    EXPECT_EQ(state.TimeMarks.at(4800L), 0);
}

} // namespace
} // namespace korvel
