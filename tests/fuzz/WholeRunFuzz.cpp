// Fuzz target: the whole run, bytes to report. Byte 0 picks the reader (values only,
// time marks, or several cycles) and whether the threshold is ticked; then come lines
// with the period, spacing, first-point and criterion texts (and for several cycles the
// cycles to average and to skip); the rest is the file. A completed reading goes into
// the analysis, which must either refuse it with an AnalysisError or give finite
// figures and a report that shows no "nan" or "inf", with the phase search agreeing
// with the direct search bit for bit.

#include "analysis/AnalysisRun.h"
#include "FuzzSupport.h"
#include "input/MultiCycleReader.h"
#include "input/SingleCycleReader.h"
#include "pipeline/MethodReading.h"
#include "ReadingChecks.h"
#include "state/NumberFormat.h"
#include "state/TypedNumber.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

using namespace korvel;
using namespace korvel::fuzz;

namespace {
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int reader = data[0] % 3; // 0 values, 1 time marks, 2 several cycles
    const bool ticked = (data[0] / 3) % 2 == 1;
    std::string_view rest = asText(data + 1, size - 1);
    const std::string_view periodText = takeLine(rest);
    const std::string_view intervalText = takeLine(rest);
    const std::string_view firstPointText = takeLine(rest);
    const std::string criterionText(takeLine(rest));
    const AnalysisInputs inputs
        = AnalysisInputsFromTexts(periodText, intervalText, firstPointText, ticked, criterionText);
    std::string cycles, skipped;
    if (reader == 2) {
        cycles = takeLine(rest);
        skipped = takeLine(rest);
    }

    auto state = std::make_unique<AnalysisState>();
    state->DataSource = DataSource::Disk;
    state->HasTimeMarks = reader == 1;
    state->DataFilePath = MemoryFile::instance().write(rest);
    ReadingResult reading = reader == 2
        ? MultiCycleReader(*state,
                           {inputs.periodHours, inputs.intervalMinutes, ParseTypedNumber(cycles),
                            ParseTypedNumber(skipped), "fuzz.txt"})
        : SingleCycleReader(*state, {inputs.periodHours, inputs.intervalMinutes, "fuzz.txt"});
    PrepareMethodFromReading(reading, *state);
    checkReading(reading, *state,
                 {ReadOutcome::Completed, ReadOutcome::TimeOutOfRange, ReadOutcome::SecondClockWrap,
                  ReadOutcome::TooFewPoints, ReadOutcome::InvalidCycleCounts, ReadOutcome::TooManyPoints,
                  ReadOutcome::FatalDataError});
    if (reading.outcome != ReadOutcome::Completed)
        return 0;

    AnalysisResult result;
    try {
        result = RunAnalysis(*state, inputs);
    } catch (const AnalysisError& e) {
        require(std::string(e.what()).size() > 0, "AnalysisError without a reason");
        return 0;
    }
    const PhaseFit& fit = result.fit;
    // The search the analysis uses must find what the direct search finds, bit for bit.
    PhaseFit direct;
    StartFit(*state, inputs.periodHours, IntervalMinutesUsed(state->HasTimeMarks, inputs.intervalMinutes),
             direct);
    FitPhaseDirect(*state, direct);
    require(sameBits(direct.BestShift, fit.BestShift) && sameBits(direct.MinSse, fit.MinSse)
                && sameBits(direct.MaxSse, fit.MaxSse),
            "the phase search differs from the direct search: shift " + RoundTripText(fit.BestShift) + " vs "
                + RoundTripText(direct.BestShift) + ", min " + RoundTripText(fit.MinSse) + " vs "
                + RoundTripText(direct.MinSse) + ", max " + RoundTripText(fit.MaxSse) + " vs "
                + RoundTripText(direct.MaxSse));
    for (const double figure : {fit.AcrophaseClock, fit.CiLow, fit.CiHigh, fit.FitIndex, fit.RmsResidual})
        require(std::isfinite(figure), "non-finite figure in a completed analysis");
    require(fit.FitIndex >= 0 && fit.FitIndex <= 1, "goodness of fit outside 0 to 1");
    require(fit.CiLow <= fit.AcrophaseClock && fit.AcrophaseClock <= fit.CiHigh,
            "interval around the acrophase");
    bool knownClass = false;
    for (const char* text : {"< 0.001", "< 0.005", "< 0.01", "< 0.02", "< 0.05", "> 0.05"})
        knownClass = knownClass || result.grade.ClassText == text;
    require(knownClass, "unknown p class: " + result.grade.ClassText);
    require(result.grade.Significant == (result.grade.ClassText != "> 0.05"), "verdict against class");
    if (ticked && result.threshold.Found)
        require(std::isfinite(result.threshold.ClockTime), "threshold not finite");
    require(result.report == state->ReportHeader + result.block, "report is not header and block");
    require(result.block.starts_with("Acrophase: "), "block does not start with the acrophase");
    // The criterion is echoed as typed; only the figures must be finite.
    std::string shown = result.report;
    const auto criterion = std::string_view(inputs.criterionText);
    const auto begin = criterion.find_first_not_of(" \t");
    if (ticked && begin != std::string_view::npos) {
        const auto echo = criterion.substr(begin, criterion.find_last_not_of(" \t") - begin + 1);
        const auto at = shown.find("Threshold (" + std::string(echo) + "%): ");
        if (at != std::string::npos)
            shown.erase(at + 11, echo.size());
    }
    require(!showsNonFinite(shown), "report shows a non-finite figure:\n" + result.report);
    require(!showsNonFinite(result.graphCaption), "caption shows a non-finite figure");
    return 0;
}
