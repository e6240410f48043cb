#include "pipeline/AnalysisOptions.h"

#include "input/ReadingResult.h"
#include "state/NumberFormat.h"

#include <cmath>

namespace korvel {

namespace {

constexpr NumericOption Numeric[] = {
    {"period", OptionRange::AboveZero, &AnalysisOptions::periodHours},
    {"spacing", OptionRange::AboveZero, &AnalysisOptions::spacingMinutes},
    {"first_point", OptionRange::ClockTime, &AnalysisOptions::firstPointHours},
    {"average", OptionRange::AtLeastOne, &AnalysisOptions::cycles},
    {"skip", OptionRange::NotNegative, &AnalysisOptions::skipped},
    {"threshold", OptionRange::Any, &AnalysisOptions::criterionPercent},
};

} // namespace

std::span<const NumericOption> NumericOptions()
{
    return Numeric;
}

void SetOption(AnalysisOptions& options, const NumericOption& option, double number, std::string text)
{
    options.*(option.number) = number;
    if (option.name == "average" || option.name == "skip")
        options.multiCycle = true;
    if (option.name == "average")
        options.cyclesGiven = true;
    if (option.name == "threshold") {
        options.thresholdTicked = true;
        options.criterionText = std::move(text);
    }
}

std::string RangeFault(OptionRange range, double value)
{
    switch (range) {
    case OptionRange::AboveZero:
        return value > 0 ? "" : "must be above 0";
    case OptionRange::AtLeastOne:
        return value >= 1 ? "" : "must be 1 or more";
    case OptionRange::NotNegative:
        return value >= 0 ? "" : "must be 0 or more";
    case OptionRange::ClockTime:
        return value >= 0 && value < 24 ? "" : "must be a clock time from 0 to below 24";
    case OptionRange::Any:
        break;
    }
    return {};
}

std::string SetNumericOption(AnalysisOptions& options, std::string_view name, double value)
{
    const std::string named(name);
    for (const NumericOption& option : Numeric) {
        if (option.name != name)
            continue;
        if (!std::isfinite(value))
            return named + " is not a finite number";
        const std::string fault = RangeFault(option.range, value);
        if (!fault.empty())
            return named + " " + fault + ", not " + RoundTripText(value);
        // The text reads back to value exactly, so the number is value itself.
        SetOption(options, option, value, PlainRoundTripText(value));
        return {};
    }
    return "unknown option " + named;
}

std::string OptionsFromNumbers(const NumericRequest& request, AnalysisOptions& options)
{
    options.timeMarks = request.timeMarks;
    std::string fault = SetNumericOption(options, "period", request.periodHours);
    if (fault.empty())
        fault = SetNumericOption(options, "spacing", request.spacingMinutes);
    if (fault.empty())
        fault = SetNumericOption(options, "first_point", request.firstPointHours);
    if (fault.empty() && request.average)
        fault = SetNumericOption(options, "average", *request.average);
    if (fault.empty() && (request.average || request.skip != 0))
        fault = SetNumericOption(options, "skip", request.skip);
    if (fault.empty() && request.thresholdPercent)
        fault = SetNumericOption(options, "threshold", *request.thresholdPercent);
    if (fault.empty())
        fault = CombinationFault(options).value_or("");
    return fault;
}

std::optional<std::string> CombinationFault(const AnalysisOptions& options)
{
    if (options.timeMarks && options.multiCycle)
        return ReaderMessages::severalCyclesOfTimeMarks().text;
    return std::nullopt;
}

} // namespace korvel
