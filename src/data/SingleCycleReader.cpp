#include "data/SingleCycleReader.h"

#include "data/FieldReader.h"
#include "data/GuardedReading.h"
#include "state/Errors.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

namespace korvel {

double CyclePointCount(double periodHours, double spacingMinutes)
{
    if (spacingMinutes == 0)
        throw AnalysisError("spacing must not be 0");
    return periodHours / (spacingMinutes / 60);
}

namespace {

constexpr double ClockHours = 24;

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
    long count = 0;
    double previousMark = 0;
    bool wrapped = false;
    bool atEnd = false;
    UsedValues used;
    // The end test comes before the time mark (or the value), never between the two: a
    // time mark without its value is a data error.
    while (!(atEnd = file->AtEnd())) {
        if (timeMarks) {
            double& mark = state.TimeMarks.at(count);
            mark = file->ReadField("time mark");
            if (mark == ClockHours)
                mark = 0;
            const double t = mark;
            if (!(t >= 0 && t <= ClockHours)) {
                file->close();
                result.messages.push_back(ReaderMessages::timeOutOfRange());
                return ReadOutcome::TimeOutOfRange;
            }
            // Any drop is a wrap past midnight; one is allowed.
            if (t < previousMark) {
                if (wrapped) {
                    file->close();
                    result.messages.push_back(ReaderMessages::secondClockWrap());
                    return ReadOutcome::SecondClockWrap;
                }
                wrapped = true;
            }
            previousMark = t;
        }
        // The slot is taken before the field is read: a value that would need index
        // MaxPoints + 1 fails here, whatever the field holds.
        double& value = state.Values.at(count);
        value = file->ReadField("value");
        if (input.keepUsedValues) {
            used.values.push_back(value);
            if (timeMarks)
                used.elapsedHours.push_back(wrapped ? previousMark + ClockHours : previousMark);
        }
        state.ValueSum += value;
        state.TrackExtremes(value);
        ++count;
        if (count > MaxPoints && !result.limitNoticeShown) {
            result.messages.push_back(ReaderMessages::limitNotice());
            result.limitNoticeShown = true;
        }
        if (static_cast<double>(count) >= state.PointCount)
            break;
    }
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
    if (input.keepUsedValues)
        result.used = std::move(used);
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
