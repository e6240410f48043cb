#include "input/MultiCycleReader.h"

#include "input/CycleAverage.h"
#include "input/FieldReader.h"
#include "input/GuardedReading.h"
#include "input/SingleCycleReader.h"
#include "state/Errors.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <stdexcept>

namespace korvel {

namespace {

// Fields read in one call; the values of a cycle then go through the cache once.
constexpr std::size_t ReadChunk = 512;

std::size_t chunkFor(long remaining)
{
    return std::min(ReadChunk, static_cast<std::size_t>(remaining));
}

ReadOutcome shortfall(AnalysisState& state, FieldSource& file, ReadingResult& result)
{
    result.messages.push_back(ReaderMessages::cyclesShortfall());
    result.twoFieldsOnEveryLine = file.EveryLineHoldsTwoFields(); // the file is at its end
    file.close();
    state.SameParameters = false;
    return ReadOutcome::TooFewPoints;
}

// One run up to its outcome; failures that end in FatalDataError leave by an exception.
// The file is read once, cycle by cycle, into the cycle average.
ReadOutcome readCycles(AnalysisState& state, const MultiCycleInput& input, const FieldOpener& open,
                       std::unique_ptr<FieldSource>& file, ReadingResult& result)
{
    const double cycles = input.cycles;
    const double skipped = input.skipped;
    if (cycles < 1 || skipped < 0)
        return ReadOutcome::InvalidCycleCounts;

    state.PointCount = CyclePointCount(input.periodHours, input.spacingMinutes);
    if (state.PointCount > MaxPoints) {
        result.messages.push_back(ReaderMessages::limitNotice());
        result.limitNoticeShown = true;
        return ReadOutcome::TooManyPoints;
    }
    CycleAverage average(state);
    file = open();
    const long length = SeriesLength(state.PointCount);
    // Refused before skipping: empty cycles would let a large K loop without reading.
    if (length == 0)
        throw AnalysisError("a cycle holds no data points");
    long skippedValues = 0;
    // Fields are taken a chunk at a time; a chunk comes back short only at the end of the
    // file, so each test for the end stands where the value-by-value reading has it.
    double chunk[ReadChunk];
    double hours[ReadChunk]; // of the values in chunk, for the value sink
    for (double k = 1; k <= skipped; k += 1) {
        for (long j = 0; j < length;) {
            const std::size_t read = file->ReadFields(chunk, chunkFor(length - j));
            if (read == 0)
                return shortfall(state, *file, result);
            j += static_cast<long>(read);
            skippedValues += static_cast<long>(read);
        }
    }

    long position = skippedValues; // of the next value in the file, counting from 0
    for (double k = 1; k <= cycles; k += 1) {
        average.beginCycle();
        for (long j = 0; j < length;) {
            const std::size_t read = average.read(*file, chunk, chunkFor(length - j));
            if (read == 0)
                return shortfall(state, *file, result);
            if (input.valueSink) {
                for (std::size_t i = 0; i < read; ++i)
                    hours[i] = input.firstPointHours
                        + static_cast<double>(position + static_cast<long>(i)) * (input.spacingMinutes / 60);
                input.valueSink->addRun(std::span(hours, read), std::span(chunk, read));
            }
            position += static_cast<long>(read);
            j += static_cast<long>(read);
        }
        average.endCycle();
    }
    if (input.countRest) {
        result.unreadFields = file->SkipRemainingFields();
        result.twoFieldsOnEveryLine = file->EveryLineHoldsTwoFields();
    }
    file->close();

    SummaryTexts texts;
    result.summary = average.finish(input.fileName, texts);
    result.summaryTexts = texts;
    Recording cycle = average.averagedCycle(input.spacingMinutes / 60, input.firstPointHours);
    cycle.name = input.fileName;
    cycle.path = state.DataFilePath;
    cycle.metadata.emplace_back("cycles skipped", std::to_string(static_cast<long>(std::floor(skipped))));
    result.recording = std::move(cycle);
    return ReadOutcome::Completed;
}

} // namespace

ReadingResult MultiCycleReader(AnalysisState& state, const MultiCycleInput& input)
{
    return MultiCycleReader(state, input,
                            [&state] { return std::make_unique<FieldReader>(state.DataFilePath); });
}

ReadingResult MultiCycleReader(AnalysisState& state, const MultiCycleInput& input, const FieldOpener& open)
{
    return GuardedReading(state.DataFilePath, [&](std::unique_ptr<FieldSource>& file, ReadingResult& result) {
        return readCycles(state, input, open, file, result);
    });
}

} // namespace korvel
