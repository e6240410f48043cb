#include "output/CosinorReport.h"

#include "state/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace korvel {

namespace {

constexpr int MaxDecimals = 10;

std::string fixed(double value, int decimals, std::chars_format format = std::chars_format::fixed)
{
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, decimals);
    std::string text(buffer.data(), result.ptr);
    // A value that rounds to zero shows without its sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Two significant digits of the half-width, at most six of the data's scale: the
// decimals of fixed notation, unclamped, so that the caller can tell figures too small
// or too large to show that way.
int decimalsFor(const Interval& interval, double scale)
{
    const double halfWidth = (interval.second - interval.first) / 2;
    int decimals = MaxDecimals;
    if (scale > 0 && std::isfinite(scale))
        decimals = 5 - static_cast<int>(std::floor(std::log10(scale)));
    if (halfWidth > 0 && std::isfinite(halfWidth))
        decimals = std::min(decimals, 1 - static_cast<int>(std::floor(std::log10(halfWidth))));
    return decimals;
}

// Figures whose digits fixed notation cannot show in MaxDecimals decimals (values near
// 1e-160), or that would need more than 15 digits before the point (near 1e150), are
// shown in scientific notation with the same significant digits.
constexpr double LargestFixedScale = 1e15;

// "estimate (LEAD low to high)".
std::string intervalText(double estimate, const Interval& interval, double scale, const std::string& lead)
{
    const int decimals = decimalsFor(interval, scale);
    const bool scientific
        = scale > 0 && std::isfinite(scale) && (decimals > MaxDecimals || scale >= LargestFixedScale);
    if (scientific) {
        // The significant digits fixed notation would show at the data's scale, for each figure.
        const int digits
            = std::clamp(decimals + static_cast<int>(std::floor(std::log10(scale))), 0, MaxDecimals);
        const auto show = [digits](double v) { return fixed(v, digits, std::chars_format::scientific); };
        return show(estimate) + " (" + lead + show(interval.first) + " to " + show(interval.second) + ")";
    }
    const int shown = std::clamp(decimals, 0, MaxDecimals);
    return fixed(estimate, shown) + " (" + lead + fixed(interval.first, shown) + " to "
        + fixed(interval.second, shown) + ")";
}

std::string withInterval(const std::string& name, double estimate, const Interval& interval, double scale)
{
    return name + ": " + intervalText(estimate, interval, scale, "95% CI ");
}

std::string fStatistic(double f)
{
    if (f >= 1e6 && std::isfinite(f))
        return fixed(f, 3, std::chars_format::scientific);
    return fixed(f, f >= 100 ? 1 : 2);
}

std::string pValue(double p)
{
    return p < 0.0001 ? "p < 0.0001" : "p = " + fixed(p, 4);
}

std::string heading(const CosinorFit& fit, CosinorKind kind, const std::string& series)
{
    const std::string period = "period " + NumberText(fit.periodHours) + " h";
    const std::string count = std::to_string(fit.n);
    if (kind == CosinorKind::Population)
        return "Population-mean cosinor (" + count + (fit.n == 1 ? " file, " : " files, ") + period + ")";
    if (kind == CosinorKind::PopulationOfSeries)
        return "Population-mean cosinor " + (series.empty() ? std::string() : "of " + series + " ") + "("
            + count + " series, " + period + ")";
    return "Least-squares cosinor (" + period + ", " + count + (fit.n == 1 ? " value)" : " values)");
}

} // namespace

CosinorTexts CosinorEstimateTexts(const CosinorFit& fit)
{
    if (!fit.determined())
        return {};
    const double scale = std::max(std::abs(fit.coefficients.mesor), fit.amplitude);
    CosinorTexts texts;
    texts.mesor = intervalText(fit.coefficients.mesor, fit.mesorInterval, scale, "");
    texts.amplitude = intervalText(fit.amplitude, fit.amplitudeInterval, scale, "");
    texts.acrophase = fixed(fit.acrophaseHours, 2) + " ("
        + (fit.acrophaseInterval
               ? fixed(fit.acrophaseInterval->first, 2) + " to " + fixed(fit.acrophaseInterval->second, 2)
               : std::string("undetermined"))
        + ")";
    texts.p = fit.p < 0.0001 ? "< 0.0001" : fixed(fit.p, 4);
    if (fit.percentRhythm)
        texts.percentRhythm = fixed(*fit.percentRhythm, 1);
    return texts;
}

std::string CosinorBlock(const CosinorFit& fit, CosinorKind kind, const std::string& series)
{
    if (!fit.determined())
        return heading(fit, kind, series) + ": undetermined: " + fit.undeterminedReason;
    std::string block = heading(fit, kind, series) + ":\n";
    const double scale = std::max(std::abs(fit.coefficients.mesor), fit.amplitude);
    block += withInterval("MESOR", fit.coefficients.mesor, fit.mesorInterval, scale) + "\n";
    block += withInterval("Amplitude", fit.amplitude, fit.amplitudeInterval, scale) + "\n";
    block += "Acrophase: " + fixed(fit.acrophaseHours, 2) + " h, " + fixed(fit.acrophaseDegrees, 1)
        + "\xC2\xB0 (95% CI ";
    if (fit.acrophaseInterval)
        block += fixed(fit.acrophaseInterval->first, 2) + " to " + fixed(fit.acrophaseInterval->second, 2)
            + " h)";
    else
        block += "undetermined: the amplitude may be 0)";
    block += "\nZero-amplitude test: F(2, " + NumberText(fit.dfResidual) + ") = " + fStatistic(fit.f) + ", "
        + pValue(fit.p);
    if (fit.percentRhythm)
        block += "\nPercent rhythm: " + fixed(*fit.percentRhythm, 1) + " %";
    return block;
}

} // namespace korvel
