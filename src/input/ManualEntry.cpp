#include "input/ManualEntry.h"

#include "state/Errors.h"
#include "state/NumberFormat.h"
#include "state/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvel {

namespace {

const std::string AppendSlot = " ";

// One more pair than this cannot be stored: TimeMarks and Values end at MaxPoints.
constexpr int MaxPairs = MaxPoints + 1;

Message timeNotBelowPeriod()
{
    return {"Time cannot be greater than Period.", "Inconsistency"};
}

Message columnFull()
{
    return {"This program has a limit of 4801 data pairs; no more can be entered.", "Error"};
}

Message numberTooLarge()
{
    return {"The number is too large.", "Error"};
}

Message columnsDiffer()
{
    return {"The two columns do not have the same number of elements.", "Error"};
}

Message tooFewPairs()
{
    return {"At least two data pairs are needed for an analysis.", "Error"};
}

Message allValuesEqual()
{
    return {"All data values are equal; at least two different values are needed for an analysis.", "Error"};
}

Message noUsableSpread()
{
    return {"The data values cannot be standardised: their spread is too small or too large to compute.",
            "Error"};
}

std::vector<double> parseEntries(const EntryColumn& column)
{
    std::vector<double> numbers;
    numbers.reserve(static_cast<std::size_t>(column.committedCount()));
    for (int i = 0; i < column.committedCount(); ++i)
        numbers.push_back(ParseTypedNumber(column.entries()[static_cast<std::size_t>(i)]));
    return numbers;
}

} // namespace

EntryColumn::EntryColumn(std::string prefix)
    : m_prefix(std::move(prefix))
{
    Prepare();
}

void EntryColumn::select(int index)
{
    m_selected = std::clamp(index, 0, committedCount());
}

void EntryColumn::Prepare()
{
    m_entries.assign(1, AppendSlot);
    m_selected = 0;
    m_editText.clear();
    m_counter.clear();
}

void EntryColumn::Commit(double x)
{
    const std::string text = NumberText(x);
    if (!appendSlotSelected()) {
        m_entries[static_cast<std::size_t>(m_selected)] = text;
        m_editText = text;
    } else {
        m_entries.back() = text;
        m_entries.push_back(AppendSlot);
        m_editText.clear();
        m_selected = committedCount();
    }
    m_counter = m_prefix + std::to_string(committedCount());
}

bool EntryColumn::Delete()
{
    if (appendSlotSelected())
        return false;
    m_entries.erase(m_entries.begin() + m_selected);
    m_editText.clear();
    m_counter = m_prefix + std::to_string(committedCount());
    m_selected = committedCount();
    return true;
}

void EntryColumn::Load()
{
    m_editText = m_entries[static_cast<std::size_t>(m_selected)];
}

CommitResult CommitEntry(EntryColumn& column, bool timeColumn, double periodHours)
{
    // A line break that Enter left in the box arrives as CR LF; CR ends the number.
    const double x = ParseTypedNumber(column.editText());
    // Committed as "inf", it would read back as 0 on OK.
    if (!std::isfinite(x)) {
        column.setEditText({});
        return {CommitOutcome::NumberTooLarge, numberTooLarge()};
    }
    if (timeColumn && x >= periodHours) {
        column.setEditText({});
        return {CommitOutcome::TimeNotBelowPeriod, timeNotBelowPeriod()};
    }
    // Replacing never grows the column, so only appending meets the limit.
    if (column.appendSlotSelected() && column.committedCount() >= MaxPairs) {
        column.setEditText({});
        return {CommitOutcome::ColumnFull, columnFull()};
    }
    column.Commit(x);
    return {};
}

namespace {

// The typed pairs as a recording: hours from midnight before the first time, a day added
// at each fall of the clock.
Recording typedPairs(const std::vector<double>& times, const std::vector<double>& numbers)
{
    Recording recording;
    recording.source = RecordingSource::Typed;
    recording.values = numbers;
    recording.hours.reserve(times.size());
    double day = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (i > 0 && times[i] < times[i - 1])
            day += 24;
        recording.hours.push_back(times[i] + day);
    }
    if (!times.empty())
        recording.origin.firstClockHours = times.front();
    return recording;
}

} // namespace

AcceptResult AcceptManualData(const EntryColumn& times, const EntryColumn& values, AnalysisState& state,
                              const MethodStep& method)
{
    if (times.entries().size() != values.entries().size())
        return {AcceptOutcome::ColumnsDiffer, columnsDiffer(), std::nullopt, std::nullopt};
    const int n = times.committedCount();
    if (n < 2)
        return {AcceptOutcome::TooFewPairs, tooFewPairs(), std::nullopt, std::nullopt};
    const std::vector<double> timeMarks = parseEntries(times);
    const std::vector<double> numbers = parseEntries(values);
    if (std::all_of(numbers.begin(), numbers.end(), [&](double v) { return v == numbers.front(); }))
        return {AcceptOutcome::AllValuesEqual, allValuesEqual(), std::nullopt, std::nullopt};

    // Filled on a copy, so that a failure of the standardisation leaves the state as it was.
    AnalysisState next = state;
    next.DataSource = DataSource::Keyboard;
    next.HasTimeMarks = true;
    next.ResetExtremes();
    next.ValueSum = 0;
    next.PointCount = n;
    for (int i = 0; i < n; ++i) {
        next.TimeMarks.at(static_cast<long>(i)) = timeMarks[static_cast<std::size_t>(i)];
        const double v = numbers[static_cast<std::size_t>(i)];
        next.Values.at(static_cast<long>(i)) = v;
        next.ValueSum += v;
        next.TrackExtremes(v);
    }
    next.MeanValue = next.ValueSum / n;
    const ReadingSummary summary{next.MeanValue, next.HalfRange(), std::nullopt, std::nullopt};
    Recording recording = typedPairs(timeMarks, numbers);
    SummaryTexts texts;
    try {
        texts = next.EndReading(summary, "");
        method(recording, next);
    } catch (const AnalysisError&) {
        // Distinct values whose variance rounds to zero, or whose range or spread overflows.
        return {AcceptOutcome::AllValuesEqual, noUsableSpread(), std::nullopt, std::nullopt};
    }
    state = std::move(next);
    return {AcceptOutcome::Accepted, std::nullopt, std::move(texts), std::move(recording)};
}

} // namespace korvel
