// Fuzz target: the single-cycle reader on arbitrary file bytes. Built twice: with time
// marks (KORVEL_FUZZ_TIME_MARKS 1) and for values only. The first byte picks the period
// and spacing from a small table, so that short inputs reach every count rule (short,
// exact, fractional, more than the limit); the rest is the file.

#include "data/SingleCycleReader.h"
#include "FuzzSupport.h"
#include "ReadingChecks.h"
#include "state/TypedNumber.h"

#include <cmath>
#include <memory>

#ifndef KORVEL_FUZZ_TIME_MARKS
#error "define KORVEL_FUZZ_TIME_MARKS as 0 or 1"
#endif

namespace {

using namespace korvel;
using namespace korvel::fuzz;

struct Setting
{
    const char* period;
    const char* spacing;
};

constexpr Setting Settings[] = {
    {"24", "60"},   {"24", "7"},   {"1", "60"},    {"0.5", "60"},  {"24", "6"},   {"2", "10"},
    {"3", "90"},    {"-24", "60"}, {"24", "-60"},  {"24", "0"},    {"abc", "60"}, {"24", "0.3"},
    {"480.1", "6"}, {"1e3", "60"}, {"4800", "60"}, {"4801", "60"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Setting& setting = Settings[data[0] % std::size(Settings)];
    auto state = std::make_unique<AnalysisState>();
    state->DataSource = DataSource::Disk;
    state->HasTimeMarks = KORVEL_FUZZ_TIME_MARKS;
    state->DataFilePath = MemoryFile::instance().write(asText(data + 1, size - 1));

    const ReadingResult result = SingleCycleReader(
        *state, {ParseTypedNumber(setting.period), ParseTypedNumber(setting.spacing), "fuzz.txt"});
    if (KORVEL_FUZZ_TIME_MARKS) {
        checkReading(result, *state,
                     {ReadOutcome::Completed, ReadOutcome::TimeOutOfRange, ReadOutcome::SecondClockWrap,
                      ReadOutcome::FatalDataError});
        require(!result.limitNoticeShown, "limit notice with time marks");
    } else {
        checkReading(result, *state,
                     {ReadOutcome::Completed, ReadOutcome::TooFewPoints, ReadOutcome::FatalDataError});
    }
    require(state->CycleMode == CycleMode::OneCycle || result.outcome == ReadOutcome::FatalDataError,
            "CycleMode not 1");
    if (result.outcome == ReadOutcome::Completed) {
        const long length = SeriesLength(state->PointCount);
        require(state->PointCount == static_cast<double>(length), "completed count not whole");
        if (KORVEL_FUZZ_TIME_MARKS) {
            require(length <= MaxPoints, "more than 4800 time-marked pairs");
            for (long i = 0; i < length; ++i) {
                const double t = state->TimeMarks.at(i);
                require(t >= 0 && t < 24, "stored time mark outside 0 to 24");
            }
        } else {
            const double target
                = CyclePointCount(ParseTypedNumber(setting.period), ParseTypedNumber(setting.spacing));
            require(static_cast<double>(length) == std::ceil(target), "values read differ from the target");
        }
    }
    return 0;
}
