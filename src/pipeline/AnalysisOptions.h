#pragma once
// What one analysis is asked to do, as the figures of the window's boxes: the command
// line reads each option's text once as a typed number, a program hands over numbers.
// The command line and the language bindings fill this one record and share its checks.

#include "input/TableReader.h"
#include "pipeline/StudyRequest.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvel {

// The defaults are the figures the window's boxes hold when it starts.
struct AnalysisOptions
{
    double periodHours = 24; // above 0
    double spacingMinutes = 6; // above 0; not used with time marks
    double firstPointHours = 0; // clock time of the first value, 0 to below 24
    bool timeMarks = false; // time marks and values
    bool multiCycle = false; // several cycles averaged (cycles and skip used)
    double cycles = 1; // cycles to average, at least 1
    bool cyclesGiven = false; // the count to average given (tables average every whole cycle else)
    double skipped = 0; // leading cycles to skip, 0 or more
    bool thresholdTicked = false;
    double criterionPercent = 0; // percent of the range, with the threshold
    std::string criterionText; // the threshold as given, shown in the report
    bool cosinor = false; // also the least-squares cosinor of the values the method used
    bool drawGraph = false; // keep the graph as SVG text
    // Make the printed report's texts of a values-only file; off, the outcome's
    // analysis holds the figures alone (for rows of figures, as CSV).
    bool reportTexts = true;
    // With the figures of a table: the value column drawn as a band under each other
    // series' actogram (light, or a second variable); empty for none.
    std::string actogramBand;
    TableOptions table; // how date-time tables are read
    StudyRequest study; // the study analyses beside the cosinor (StudyRequest.h)
};

enum class OptionRange
{
    AboveZero,
    AtLeastOne,
    NotNegative,
    ClockTime, // 0 up to, not including, 24
    Any
};

// Empty when value lies in range, else the fault: "must be above 0", "must be 1 or
// more", "must be 0 or more", "must be a clock time from 0 to below 24".
std::string RangeFault(OptionRange range, double value);

// The options given as numbers, by the names the bindings use (period, spacing,
// first_point, average, skip, threshold; the command line writes them --first-point).
struct NumericOption
{
    std::string_view name;
    OptionRange range;
    double AnalysisOptions::*number;
};
std::span<const NumericOption> NumericOptions();

// Stores an accepted number of option, given as text, and what giving it means: several
// cycles for average and skip (and the count given for average), the threshold ticked
// for threshold, whose text the report shows.
void SetOption(AnalysisOptions& options, const NumericOption& option, double number, std::string text);

// Sets a numeric option by its name (period, spacing, first_point, average, skip,
// threshold) from a number, given as PlainRoundTripText, and multiCycle for average and skip,
// thresholdTicked for threshold. Returns the fault on one line, e.g. "period must be
// above 0, not -1", "skip is not a finite number"; empty when accepted.
std::string SetNumericOption(AnalysisOptions& options, std::string_view name, double value);

// The refusal of a combination of options, or nothing: several cycles of time-marked
// data are not available.
std::optional<std::string> CombinationFault(const AnalysisOptions& options);

// The options as a program hands them over: numbers, with average and threshold absent
// when not asked for.
struct NumericRequest
{
    double periodHours = 24;
    double spacingMinutes = 6;
    double firstPointHours = 0;
    bool timeMarks = false;
    std::optional<double> average;
    double skip = 0;
    std::optional<double> thresholdPercent;
};

// Fills options from request, each number checked as SetNumericOption checks it, then
// the combination. Several cycles are read when average is given or skip is not 0, so
// that skip 0 alone reads one cycle as the command line does without --average and
// --skip. Returns the first fault; empty when accepted.
std::string OptionsFromNumbers(const NumericRequest& request, AnalysisOptions& options);

} // namespace korvel
