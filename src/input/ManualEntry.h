#pragma once
// The manual entry editor as a model: two columns (times, values), each an ordered
// list of committed number texts ending in an append slot " ", with a selected
// position, an edit text and a counter caption. The window's list and edit boxes only
// show this state. Times are hours; values are in the units of the data.

#include "input/ReadingResult.h"
#include "recording/Recording.h"
#include "state/AnalysisState.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvel {

class EntryColumn
{
public:
    explicit EntryColumn(std::string prefix); // "Time: " or "Value: "; starts prepared

    const std::vector<std::string>& entries() const { return m_entries; }
    int selected() const { return m_selected; }
    const std::string& editText() const { return m_editText; }
    const std::string& counter() const { return m_counter; }
    int committedCount() const { return static_cast<int>(m_entries.size()) - 1; }
    bool appendSlotSelected() const { return m_selected == committedCount(); }

    void setEditText(std::string text) { m_editText = std::move(text); }
    void select(int index); // clamps to an existing entry

    // Empties the column: only the append slot, selected; edit text and counter empty.
    void Prepare();
    // Replaces the selected committed entry, or appends before the append slot,
    // with NumberText(x); updates edit text, selection and counter.
    void Commit(double x);
    // Removes the selected committed entry; false (nothing changes) on the append slot.
    bool Delete();
    // Edit text := the selected entry's text (" " for the append slot).
    void Load();

private:
    std::string m_prefix;
    std::vector<std::string> m_entries;
    int m_selected = 0;
    std::string m_editText;
    std::string m_counter;
};

enum class CommitOutcome
{
    Committed,
    TimeNotBelowPeriod, // "Time cannot be greater than Period." / "Inconsistency"
    ColumnFull, // MaxPoints + 1 pairs already committed
    NumberTooLarge // the typed number does not fit in a double
};

// CommitEntry: parses the column's edit text; the time column first tests it against
// the period, the typed number of its box (refused when x >= period: the edit text is
// emptied, nothing else changes). A column that already holds MaxPoints + 1 entries
// refuses appending. The message to show, if any, comes with the outcome.
struct CommitResult
{
    CommitOutcome outcome = CommitOutcome::Committed;
    std::optional<Message> message;
};
// The period test comes first; the limit message is "This program has a limit of 4801
// data pairs; no more can be entered." / "Error", and that refusal empties the edit text
// too. Replacing a committed entry is never refused for the limit.
CommitResult CommitEntry(EntryColumn& column, bool timeColumn, double periodHours);

enum class AcceptOutcome
{
    Accepted, // state filled, summarised and the method's step run
    ColumnsDiffer, // "The two columns do not have the same number of elements."
    TooFewPairs, // fewer than two pairs
    AllValuesEqual // no spread to standardise
};

struct AcceptResult
{
    AcceptOutcome outcome = AcceptOutcome::Accepted;
    std::optional<Message> message;
    std::optional<SummaryTexts> summaryTexts; // the two "Confirm parameters" boxes
    std::optional<Recording> recording; // the typed pairs, when Accepted
};

// What the method does first with a recording and the state filled from it (the window
// gives analysis' PrepareMethodSeries): throws AnalysisError when it cannot.
using MethodStep = std::function<void(const Recording&, AnalysisState&)>;

// AcceptManualData: pairs the i-th time with the i-th value into a Recording (source
// Typed, unnamed; its hours the times as typed, 24 added at each fall of the clock) and
// fills the state as a reader of time-marked data would (PointCount, TimeMarks, Values,
// ValueSum, extremes, MeanValue, ReportHeader with the typed-data header), then runs
// method (the standardising) on them. On any refusal the state is left unchanged.
// The tests run in this order: column lengths, fewer than two pairs, all values equal.
// AllValuesEqual also stands for distinct values whose variance cannot be computed
// (it rounds to zero or overflows) or whose mean or half range overflows; its message
// then says so. Every refusal carries a
// message with the title "Error".
AcceptResult AcceptManualData(const EntryColumn& times, const EntryColumn& values, AnalysisState& state,
                              const MethodStep& method);

} // namespace korvel
