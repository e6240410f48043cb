#include "input/SingleCycleReader.h"

#include "input/CycleFigures.h"
#include "input/FieldReader.h"
#include "input/GuardedReading.h"
#include "state/Errors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace korvel {

double CyclePointCount(double periodHours, double spacingMinutes)
{
    if (spacingMinutes == 0)
        throw AnalysisError("spacing must not be 0");
    return periodHours / (spacingMinutes / 60);
}

namespace {

constexpr double ClockHours = 24;

// Where a reading stands: the values taken so far and what is kept beside them.
struct Taken
{
    long count = 0;
    double previousMark = 0;
    bool wrapped = false;
    std::vector<double> hours; // with time marks: elapsed, 24 h added from the midnight pass on
};

// The limit notice, once a value stands at index MaxPoints.
void noticeLimit(const Taken& taken, ReadingResult& result)
{
    if (taken.count > MaxPoints && !result.limitNoticeShown) {
        result.messages.push_back(ReaderMessages::limitNotice());
        result.limitNoticeShown = true;
    }
}

// One value into the state, in the slot taken for it before it was read.
void take(AnalysisState& state, const SingleCycleInput& input, double value, Taken& taken,
          ReadingResult& result)
{
    if (state.HasTimeMarks)
        taken.hours.push_back(taken.wrapped ? taken.previousMark + ClockHours : taken.previousMark);
    if (input.valueSink)
        input.valueSink->add(state.HasTimeMarks ? taken.hours.back()
                                                : input.firstPointHours
                                     + static_cast<double>(taken.count) * (input.spacingMinutes / 60),
                             value);
    state.ValueSum += value;
    state.TrackExtremes(value);
    ++taken.count;
    noticeLimit(taken, result);
}

// Values read, with the figures they leave (the sum and extremes of all values so far,
// each taken in order, as take() would), into the state after those taken (values only).
void takeValues(AnalysisState& state, const SingleCycleInput& input, const double* values, std::size_t count,
                const CycleFigures& figures, Taken& taken, ReadingResult& result)
{
    if (count == 0)
        return;
    const std::size_t first = static_cast<std::size_t>(taken.count);
    state.Values.write(first, std::span(values, count));
    if (input.valueSink)
        for (std::size_t i = 0; i < count; ++i)
            input.valueSink->add(input.firstPointHours
                                     + static_cast<double>(taken.count + static_cast<long>(i))
                                         * (input.spacingMinutes / 60),
                                 values[i]);
    state.ValueSum = figures.sum;
    state.MinValue = figures.minValue;
    state.MaxValue = figures.maxValue;
    taken.count += static_cast<long>(count);
    noticeLimit(taken, result);
}

// The pairs of time marks and values, one field at a time. Returns the refusal of a mark,
// if any; atEnd tells whether the loop ended at the end of the fields.
std::optional<ReadOutcome> readPairs(AnalysisState& state, const SingleCycleInput& input, FieldSource& file,
                                     Taken& taken, bool& atEnd, ReadingResult& result)
{
    // The end test comes before the time mark, never between it and its value: a time
    // mark without its value is a data error.
    while (!(atEnd = file.AtEnd())) {
        double& mark = state.TimeMarks.at(taken.count);
        mark = file.ReadField("time mark");
        if (mark == ClockHours)
            mark = 0;
        const double t = mark;
        if (!(t >= 0 && t <= ClockHours)) {
            file.close();
            result.messages.push_back(ReaderMessages::timeOutOfRange());
            return ReadOutcome::TimeOutOfRange;
        }
        // Any drop is a wrap past midnight; one is allowed.
        if (t < taken.previousMark) {
            if (taken.wrapped) {
                file.close();
                result.messages.push_back(ReaderMessages::secondClockWrap());
                return ReadOutcome::SecondClockWrap;
            }
            taken.wrapped = true;
        }
        taken.previousMark = t;
        double& value = state.Values.at(taken.count);
        value = file.ReadField("value");
        take(state, input, value, taken, result);
        if (static_cast<double>(taken.count) >= state.PointCount)
            break;
    }
    return std::nullopt;
}

// Values only, a chunk of fields at a time, with every test where a reading of one value
// after another has it: the end test before each value, the slot of a value taken before
// it is read (index MaxPoints + 1 fails, whatever the field holds), and the stop once
// PointCount values are in. A chunk comes back short only at the end of the fields.
// Returns whether the reading ended at the end of the fields.
bool readValues(AnalysisState& state, const SingleCycleInput& input, FieldSource& file, Taken& taken,
                ReadingResult& result)
{
    constexpr std::size_t Chunk = 512;
    double chunk[Chunk];
    for (;;) {
        if (taken.count >= static_cast<long>(Series::Size)) {
            if (file.AtEnd())
                return true;
            state.Values.at(taken.count); // throws: no slot for the next value
        }
        // Values up to the stop, at least one.
        const double missing = std::ceil(state.PointCount - static_cast<double>(taken.count));
        std::size_t wanted = std::min(Chunk, Series::Size - static_cast<std::size_t>(taken.count));
        if (missing < static_cast<double>(wanted))
            wanted = missing < 1 ? 1 : static_cast<std::size_t>(missing);
        while (wanted > 1
               && static_cast<double>(taken.count + static_cast<long>(wanted) - 1) >= state.PointCount)
            --wanted;
        CycleFigures figures{state.MaxValue, state.MinValue, state.ValueSum};
        std::size_t read = 0;
        try {
            std::fill(chunk, chunk + wanted, std::numeric_limits<double>::quiet_NaN());
            read = file.ReadFieldsAdding(chunk, wanted, figures);
        } catch (...) {
            // The values before the failing field were read (a read value is finite), the
            // figures left as they were: they stand in the state as a reading of one value
            // after another leaves them.
            const std::size_t good = static_cast<std::size_t>(
                std::find_if(chunk, chunk + wanted, [](double v) { return std::isnan(v); }) - chunk);
            for (std::size_t k = 0; k < good; ++k)
                figures.add(chunk[k]);
            takeValues(state, input, chunk, good, figures, taken, result);
            throw;
        }
        takeValues(state, input, chunk, read, figures, taken, result);
        if (read < wanted)
            return true;
        if (static_cast<double>(taken.count) >= state.PointCount)
            return false;
    }
}

// What was read, as it stands in the state: values only evenly spaced from the first
// point, time marks at their elapsed hours from the first mark's midnight.
Recording recordingOf(const AnalysisState& state, const SingleCycleInput& input, Taken& taken)
{
    Recording recording;
    recording.name = input.fileName;
    recording.path = state.DataFilePath;
    const auto count = static_cast<std::size_t>(taken.count);
    const std::span<const double> held = state.Values.held().first(count);
    recording.values.assign(held.begin(), held.end());
    if (state.HasTimeMarks) {
        recording.hours = std::move(taken.hours);
        recording.origin.firstClockHours = recording.hours.front();
    } else {
        recording.spacingHours = input.spacingMinutes / 60;
        recording.origin.firstClockHours = input.firstPointHours;
    }
    return recording;
}

// One run up to its outcome. Every failure that ends in FatalDataError leaves by an
// exception; file belongs to the caller so that it can tell where reading stood.
ReadOutcome readCycle(AnalysisState& state, const SingleCycleInput& input, const FieldOpener& open,
                      std::unique_ptr<FieldSource>& file, ReadingResult& result)
{
    const bool timeMarks = state.HasTimeMarks;
    double target = MaxPoints;
    if (!timeMarks) {
        target = CyclePointCount(input.periodHours, input.spacingMinutes);
        if (!std::isfinite(target))
            throw AnalysisError("period and spacing give no finite number of data points");
    }
    state.PointCount = target;
    state.CycleMode = CycleMode::OneCycle;
    state.ResetExtremes();
    state.ValueSum = 0;

    file = open();
    Taken taken;
    bool atEnd = false;
    if (timeMarks) {
        if (const std::optional<ReadOutcome> refusal = readPairs(state, input, *file, taken, atEnd, result))
            return *refusal;
    } else {
        atEnd = readValues(state, input, *file, taken, result);
    }
    const long count = taken.count;
    if (!atEnd && input.countRest) {
        result.unreadFields = file->SkipRemainingFields();
        atEnd = true;
    }
    result.twoFieldsOnEveryLine = !timeMarks && atEnd && file->EveryLineHoldsTwoFields();
    file->close();

    if (static_cast<double>(count) < state.PointCount && !timeMarks) {
        result.messages.push_back(
            ReaderMessages::pointShortfall(state.PointCount, static_cast<double>(count)));
        state.SameParameters = false;
        return ReadOutcome::TooFewPoints;
    }

    state.PointCount = static_cast<double>(count);
    if (count == 0)
        throw AnalysisError("the file holds no data points");
    state.MeanValue = state.ValueSum / state.PointCount;
    const ReadingSummary summary{state.MeanValue, state.HalfRange(), std::nullopt, std::nullopt};
    result.summaryTexts = state.EndReading(summary, input.fileName);
    result.summary = summary;
    result.recording = recordingOf(state, input, taken);
    return ReadOutcome::Completed;
}

} // namespace

ReadingResult SingleCycleReader(AnalysisState& state, const SingleCycleInput& input)
{
    return SingleCycleReader(state, input,
                             [&state] { return std::make_unique<FieldReader>(state.DataFilePath); });
}

ReadingResult SingleCycleReader(AnalysisState& state, const SingleCycleInput& input, const FieldOpener& open)
{
    return GuardedReading(state.DataFilePath, [&](std::unique_ptr<FieldSource>& file, ReadingResult& result) {
        return readCycle(state, input, open, file, result);
    });
}

} // namespace korvel
