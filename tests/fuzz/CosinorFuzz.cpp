// Fuzz target: the single and the population-mean cosinor on any data. Byte 0 picks the
// kind (bit 0: population), a large offset of the values (bit 1) and a power of two that
// scales them (bits 2 and 3: 1, 2^-600, 2^-1040 (denormals), 2^900); byte 1 the period
// (0.25 to 64 h); then each group of three 16-bit numbers is a time in hundredths of an
// hour and a value in 1/16 (one series), or a subject's MESOR, beta and gamma in 1/16
// (population). A cosinor is either undetermined with a reason or has finite figures in
// their ranges, each estimate inside its interval; a scaled fit has the same reason or
// the figures of the unscaled one, scaled.

#include "analysis/Cosinor.h"
#include "analysis/PopulationCosinor.h"
#include "FuzzSupport.h"
#include "state/NumberFormat.h"

#include <cmath>
#include <string>
#include <vector>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

double number16(const std::uint8_t* at)
{
    return static_cast<double>(static_cast<std::int16_t>(at[0] | (at[1] << 8)));
}

void requireInside(double low, double value, double high, const char* what)
{
    const double slack = 1e-9 * (1 + std::abs(value));
    require(std::isfinite(low) && std::isfinite(value) && std::isfinite(high),
            std::string(what) + " not finite");
    require(low <= value + slack && value <= high + slack,
            std::string(what) + " " + RoundTripText(value) + " outside " + RoundTripText(low) + " to "
                + RoundTripText(high));
}

void check(const CosinorFit& fit, bool population)
{
    if (!fit.determined())
        return;
    require(fit.n >= (population ? 3 : 4), "determined with too few");
    requireInside(fit.mesorInterval.first, fit.coefficients.mesor, fit.mesorInterval.second, "mesor");
    require(fit.amplitudeInterval.first >= 0, "negative amplitude bound");
    requireInside(fit.amplitudeInterval.first, fit.amplitude, fit.amplitudeInterval.second, "amplitude");
    require(fit.acrophaseHours >= 0 && fit.acrophaseHours < fit.periodHours, "acrophase outside the period");
    require(fit.acrophaseDegrees > -360 && fit.acrophaseDegrees <= 0, "degrees outside (-360, 0]");
    if (fit.acrophaseInterval) {
        requireInside(fit.acrophaseInterval->first, fit.acrophaseHours, fit.acrophaseInterval->second,
                      "acrophase");
        // A convex region away from the origin is seen under less than half a turn.
        require(fit.acrophaseInterval->second - fit.acrophaseInterval->first
                    <= fit.periodHours / 2 * (1 + 1e-9),
                "acrophase interval wider than half the period");
    }
    require(fit.f >= 0 && !std::isnan(fit.f), "F negative or not a number");
    require(fit.p >= 0 && fit.p <= 1, "p outside 0 to 1");
    if (fit.percentRhythm)
        require(*fit.percentRhythm >= 0 && *fit.percentRhythm <= 100 * (1 + 1e-9),
                "percent rhythm out of range");
}

bool close(double scaled, double base, int exponent)
{
    const double expected = std::ldexp(base, exponent);
    return std::abs(scaled - expected) <= 1e-12 * std::abs(expected);
}

// fit, made on data scaled by 2^exponent, against base, made on the data themselves.
void checkScaled(const CosinorFit& fit, const CosinorFit& base, int exponent)
{
    require(fit.undeterminedReason == base.undeterminedReason,
            "scaled by 2^" + std::to_string(exponent) + ": '" + fit.undeterminedReason + "', unscaled '"
                + base.undeterminedReason + "'");
    if (!fit.determined())
        return;
    const bool same = close(fit.coefficients.mesor, base.coefficients.mesor, exponent)
        && close(fit.mesorInterval.second, base.mesorInterval.second, exponent)
        && close(fit.amplitude, base.amplitude, exponent)
        && close(fit.amplitudeInterval.second, base.amplitudeInterval.second, exponent)
        && close(fit.acrophaseHours, base.acrophaseHours, 0) && close(fit.p, base.p, 0);
    require(same, "scaled by 2^" + std::to_string(exponent) + ": figures are not the unscaled ones, scaled");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool population = (data[0] & 1) != 0;
    const double offset = (data[0] & 2) != 0 ? 1e8 : 0;
    constexpr int exponents[] = {0, -600, -1040, 900};
    const int exponent = exponents[(data[0] >> 2) & 3];
    const auto scaled = [exponent](double x) { return std::ldexp(x, exponent); };
    const double period = 0.25 + data[1] / 4.0;
    std::vector<double> first, second, third;
    for (std::size_t at = 2; at + 6 <= size; at += 6) {
        first.push_back(number16(data + at));
        second.push_back(number16(data + at + 2));
        third.push_back(number16(data + at + 4));
    }
    if (population) {
        std::vector<CosinorCoefficients> subjects, scaledSubjects;
        for (std::size_t i = 0; i < first.size(); ++i) {
            subjects.push_back({first[i] / 16 + offset, second[i] / 16, third[i] / 16});
            const CosinorCoefficients& s = subjects.back();
            scaledSubjects.push_back({scaled(s.mesor), scaled(s.beta), scaled(s.gamma)});
        }
        const CosinorFit base = FitPopulationCosinor(subjects, period);
        check(base, true);
        checkScaled(FitPopulationCosinor(scaledSubjects, period), base, exponent);
        return 0;
    }
    std::vector<double> hours, values, scaledValues;
    for (std::size_t i = 0; i < first.size(); ++i) {
        hours.push_back(std::abs(first[i]) / 100);
        values.push_back(second[i] / 16 + third[i] / 4096 + offset);
        scaledValues.push_back(scaled(values.back()));
    }
    const CosinorFit fit = FitCosinor(hours, values, period);
    require(fit.determined() || !fit.undeterminedReason.empty(), "undetermined without a reason");
    check(fit, false);
    checkScaled(FitCosinor(hours, scaledValues, period), fit, exponent);
    return 0;
}
