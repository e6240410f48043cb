// Fuzz target: the multi-cycle reader. The first four lines of the input are the texts
// of the period, spacing, cycles-to-average and cycles-to-skip boxes, as typed; the
// rest is the file.

#include "FuzzSupport.h"
#include "input/MultiCycleReader.h"
#include "pipeline/MethodReading.h"
#include "ReadingChecks.h"
#include "state/TypedNumber.h"

#include <cmath>
#include <memory>
#include <string>

using namespace korvel;
using namespace korvel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest = asText(data, size);
    MultiCycleInput input;
    input.periodHours = ParseTypedNumber(takeLine(rest));
    input.spacingMinutes = ParseTypedNumber(takeLine(rest));
    input.cycles = ParseTypedNumber(takeLine(rest));
    input.skipped = ParseTypedNumber(takeLine(rest));
    input.fileName = "fuzz.txt";

    auto state = std::make_unique<AnalysisState>();
    state->DataSource = DataSource::Disk;
    state->SameParameters = true;
    state->CycleMode = CycleMode::SeveralCycles;
    state->DataFilePath = MemoryFile::instance().write(rest);

    ReadingResult result = MultiCycleReader(*state, input);
    PrepareMethodFromReading(result, *state);
    checkReading(result, *state,
                 {ReadOutcome::Completed, ReadOutcome::InvalidCycleCounts, ReadOutcome::TooManyPoints,
                  ReadOutcome::TooFewPoints, ReadOutcome::FatalDataError});
    require(state->CycleMode == CycleMode::SeveralCycles, "the multi-cycle reader wrote CycleMode");

    const bool countsRefused = input.cycles < 1 || input.skipped < 0;
    require(countsRefused == (result.outcome == ReadOutcome::InvalidCycleCounts),
            "cycle counts judged wrongly");
    if (result.outcome == ReadOutcome::InvalidCycleCounts)
        require(result.messages.empty() && state->SameParameters, "refused counts changed something");
    if (result.outcome == ReadOutcome::TooManyPoints)
        require(state->PointCount > MaxPoints && result.limitNoticeShown, "TooManyPoints below the limit");
    if (result.outcome == ReadOutcome::TooFewPoints)
        require(!state->SameParameters, "shortfall kept SameParameters");
    if (result.outcome == ReadOutcome::Completed) {
        require(state->PointCount <= MaxPoints, "completed above the limit");
        require(result.summary->meanInterval.has_value() == (std::floor(input.cycles) > 1),
                "interval lines against floor(C) > 1");
    }
    return 0;
}
