#include "analysis/ResultsReport.h"

#include "state/NumberFormat.h"

#include <string_view>

namespace korvel {

namespace {
constexpr std::string_view LineFeedReturn = "\n\r"; // the end of the acrophase row, in this order
constexpr std::string_view ReturnLineFeed = "\r\n";

// The criterion as typed, without the blanks and tabs around it.
std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t";
    const auto begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(blanks);
    return text.substr(begin, end - begin + 1);
}

std::string clockText(double hours)
{
    return FormatPattern(hours, "#0.0#");
}
} // namespace

std::string ComposeResults(const PhaseFit& fit, const SignificanceGrade& grade,
                           const RiseThreshold& threshold, bool ticked, const std::string& criterionText)
{
    std::string block;
    block += "Acrophase: ";
    block += clockText(fit.AcrophaseClock);
    block += " h";
    block += LineFeedReturn;
    block += "     95% CI: ";
    block += clockText(fit.CiLow);
    block += " to ";
    block += clockText(fit.CiHigh);
    block += ReturnLineFeed;
    block += "     Goodness of fit: ";
    block += FormatPattern(fit.FitIndex, "0.0##");
    block += "    p ";
    block += grade.ClassText;
    block += ReturnLineFeed;
    block += grade.Significant ? "     SIGNIFICANT" : "     NOT SIGNIFICANT";
    if (ticked) {
        block += ReturnLineFeed;
        if (threshold.Found) {
            block += "Threshold (";
            block += trimmed(criterionText);
            block += "%): ";
            block += clockText(threshold.ClockTime);
            block += " h";
        } else {
            block += "Threshold: can't be determined";
        }
    }
    return block;
}

std::string GraphCaption(bool hasTimeMarks, double firstPointClock)
{
    if (hasTimeMarks)
        return {};
    return "First data point at " + clockText(firstPointClock) + " h";
}

} // namespace korvel
