#include "data/MultiCycleReader.h"

#include "data/FieldReader.h"
#include "data/GuardedReading.h"
#include "data/SingleCycleReader.h"
#include "state/Errors.h"
#include "state/Interval95.h"
#include "state/SquareSums.h"
#include "state/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace korvel {

namespace {

// Population standard deviation of the figures, divisor `count`; a variance that
// rounding leaves below 0 counts as 0.
double spread(const StreamingSquareSum& figures, double count)
{
    double variance = figures.deviationSquareSum(count) / count;
    if (variance < 0)
        variance = 0;
    return std::sqrt(variance);
}

// Fields read in one call; the values of a cycle then go through the cache once.
constexpr std::size_t ReadChunk = 512;

std::size_t chunkFor(long remaining)
{
    return std::min(ReadChunk, static_cast<std::size_t>(remaining));
}

ReadOutcome shortfall(AnalysisState& state, FieldReader& file, ReadingResult& result)
{
    result.messages.push_back(ReaderMessages::cyclesShortfall());
    result.twoFieldsOnEveryLine = file.EveryLineHoldsTwoFields(); // the file is at its end
    file.close();
    state.SameParameters = false;
    return ReadOutcome::TooFewPoints;
}

// One run up to its outcome; failures that end in FatalDataError leave by an exception.
//
// Method: the file is read once, cycle by cycle. Values[j] sums the j-th value of the
// averaged cycles; per cycle only its sum and its extremes are kept, which give the
// cycle's mean and half range; the streamed sums of these figures and of their squares
// give the spread between cycles at the end (StreamingSquareSum: constant memory
// however many cycles are averaged).
ReadOutcome readCycles(AnalysisState& state, const MultiCycleInput& input, std::optional<FieldReader>& file,
                       ReadingResult& result)
{
    const double cycles = ParseTypedNumber(input.cyclesText);
    const double skipped = ParseTypedNumber(input.skipText);
    if (cycles < 1 || skipped < 0)
        return ReadOutcome::InvalidCycleCounts;

    state.PointCount = CyclePointCount(input.periodText, input.spacingText);
    if (state.PointCount > MaxPoints) {
        result.messages.push_back(ReaderMessages::limitNotice());
        result.limitNoticeShown = true;
        return ReadOutcome::TooManyPoints;
    }
    state.Values.clear();

    file.emplace(state.DataFilePath);
    const long length = SeriesLength(state.PointCount);
    // Refused before skipping: empty cycles would let a large K loop without reading.
    if (length == 0)
        throw AnalysisError("a cycle holds no data points");
    long skippedValues = 0;
    // Fields are taken a chunk at a time; a chunk comes back short only at the end of the
    // file, so each test for the end stands where the value-by-value reading has it.
    double chunk[ReadChunk];
    for (double k = 1; k <= skipped; k += 1) {
        for (long j = 0; j < length;) {
            const std::size_t read = file->ReadFields(chunk, chunkFor(length - j));
            if (read == 0)
                return shortfall(state, *file, result);
            j += static_cast<long>(read);
            skippedValues += static_cast<long>(read);
        }
    }

    state.ValueSum = 0; // sum of the per-cycle means
    StreamingSquareSum means;
    StreamingSquareSum amplitudes;
    UsedValues used;
    used.firstPosition = skippedValues;
    state.Values.at(length - 1); // the one index check for the whole reading
    double* const sums = state.Values.data();
    for (double k = 1; k <= cycles; k += 1) {
        state.ResetExtremes();
        double cycleSum = 0;
        for (long j = 0; j < length;) {
            const std::size_t read = file->ReadFields(chunk, chunkFor(length - j));
            if (read == 0)
                return shortfall(state, *file, result);
            for (std::size_t i = 0; i < read; ++i, ++j) {
                const double x = chunk[i];
                state.TrackExtremes(x);
                cycleSum += x;
                sums[j] += x;
                if (input.keepUsedValues)
                    used.values.push_back(x);
            }
        }
        const double m = cycleSum / state.PointCount;
        state.ValueSum += m;
        means.add(m);
        amplitudes.add(state.HalfRange());
    }
    if (input.countRest) {
        result.unreadFields = file->SkipRemainingFields();
        result.twoFieldsOnEveryLine = file->EveryLineHoldsTwoFields();
    }
    file->close();

    const double amplitudeSd = spread(amplitudes, cycles);
    const double meanSd = spread(means, cycles);
    ReadingSummary summary{state.ValueSum / cycles, amplitudes.sum() / cycles, std::nullopt, std::nullopt};
    state.MeanValue = summary.mean;
    if (cycles > 1) {
        summary.meanInterval = Interval95(summary.mean, meanSd);
        summary.amplitudeInterval = Interval95(summary.amplitude, amplitudeSd);
    }
    for (long j = 0; j < length; ++j)
        state.Values.at(j) /= cycles;
    result.summaryTexts = state.EndReading(summary, input.fileName);
    result.summary = summary;
    if (input.keepUsedValues)
        result.used = std::move(used);
    return ReadOutcome::Completed;
}

} // namespace

ReadingResult MultiCycleReader(AnalysisState& state, const MultiCycleInput& input)
{
    return GuardedReading(state.DataFilePath, [&](std::optional<FieldReader>& file, ReadingResult& result) {
        return readCycles(state, input, file, result);
    });
}

} // namespace korvel
