#include "output/StudyReport.h"

#include "output/SeriesComparisonOutput.h"

#include <cmath>
#include <cstdio>

namespace korvel {

namespace {

std::string format(const char* pattern, double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NA" : (value > 0 ? "inf" : "-inf");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string hours(double value)
{
    return format("%.2f", value);
}

std::string figure(double value)
{
    return format("%.4g", value);
}

std::string pValue(double p)
{
    return p < 0.0001 ? "p < 0.0001" : "p = " + format("%.4f", p);
}

std::string interval(const Interval& range, std::string (*show)(double))
{
    return " (95% CI " + show(range.first) + " to " + show(range.second) + ")";
}

std::string periodogramBlock(const StudyResults& study, const CosinorFit* cosinor)
{
    std::string block;
    if (const auto& ls = study.lombScargle) {
        block += "\n\nLomb-Scargle periodogram";
        if (!ls->determined()) {
            block += ": undetermined: " + ls->undeterminedReason;
        } else {
            block += " (" + std::to_string(ls->n) + " values, " + std::to_string(ls->frequencies.size())
                + " periods from " + hours(1 / ls->frequencies.back()) + " to "
                + hours(1 / ls->frequencies.front()) + " h):\nPeak: " + hours(ls->peakPeriodHours)
                + " h, power " + figure(ls->peakPower) + ", false-alarm probability "
                + figure(ls->peakFalseAlarm);
        }
    }
    if (const auto& chi = study.chiSquare) {
        block += "\n\nChi-square periodogram";
        if (!chi->determined()) {
            block += ": undetermined: " + chi->undeterminedReason;
        } else {
            block += " (" + std::to_string(chi->n) + " values, bins of " + figure(chi->binHours * 60)
                + " min, " + std::to_string(chi->points.size()) + " periods):\nPeak: "
                + hours(chi->peakPeriodHours) + " h, Qp " + figure(chi->peakQp) + ", 5% line (Bonferroni) "
                + figure(chi->peakCritical) + (chi->peakSignificant ? ": significant" : ": not significant");
        }
    }
    if (study.autoPeriodHours && cosinor)
        block
            += "\n\nThe cosinor is fitted at the Lomb-Scargle peak, " + hours(*study.autoPeriodHours) + " h.";
    return block;
}

std::string componentsBlock(const MultiComponentCosinor& fit)
{
    std::string block = "\n\nCosinor of " + std::to_string(fit.periodsHours.size()) + " components";
    if (!fit.determined())
        return block + ": undetermined: " + fit.undeterminedReason;
    block += " (" + std::to_string(fit.n) + " values):\nMESOR: " + figure(fit.mesor)
        + interval(fit.mesorInterval, figure) + "\nF(" + figure(fit.df1) + ", " + figure(fit.df2) + ") = "
        + figure(fit.f) + ", " + pValue(fit.p) + "; percent rhythm " + format("%.1f", fit.percentRhythm);
    for (std::size_t k = 0; k < fit.components.size(); ++k) {
        const CosinorFit& component = fit.components[k];
        block += "\nPeriod " + hours(fit.periodsHours[k]) + " h: amplitude " + figure(component.amplitude)
            + interval(component.amplitudeInterval, figure) + ", acrophase " + hours(component.acrophaseHours)
            + " h";
        if (component.acrophaseInterval)
            block += interval(*component.acrophaseInterval, hours);
        block += ", " + pValue(component.p);
    }
    block += "\nOrthophase " + hours(fit.orthophaseHours) + " h, bathyphase " + hours(fit.bathyphaseHours)
        + " h, global amplitude " + figure(fit.globalAmplitude);
    return block;
}

std::string cyclesBlock(const PerCycleCosinor& perCycle)
{
    std::string block = "\n\nCosinor of each cycle";
    if (!perCycle.determined())
        return block + ": undetermined: " + perCycle.undeterminedReason;
    long fitted = 0;
    for (const CycleFit& cycle : perCycle.cycles)
        fitted += cycle.fit.determined() ? 1 : 0;
    block += " (" + std::to_string(fitted) + " of " + std::to_string(perCycle.cycles.size())
        + " cycles fitted):";
    for (const CycleFit& cycle : perCycle.cycles) {
        block += "\nCycle " + std::to_string(cycle.cycle) + ": ";
        if (!cycle.fit.determined())
            block += "left out: " + cycle.fit.undeterminedReason;
        else
            block += "MESOR " + figure(cycle.fit.coefficients.mesor) + ", amplitude "
                + figure(cycle.fit.amplitude) + ", acrophase " + hours(cycle.fit.acrophaseHours) + " h";
    }
    const CycleSummary& summary = perCycle.summary;
    if (!summary.determined()) {
        block += "\nAcross cycles: undetermined: " + summary.undeterminedReason;
    } else {
        block += "\nAcross cycles: MESOR " + figure(summary.mesor) + interval(summary.mesorInterval, figure)
            + "\nAmplitude " + figure(summary.amplitude) + interval(summary.amplitudeInterval, figure)
            + "\nAcrophase " + hours(summary.acrophaseHours) + " h";
        if (summary.acrophaseInterval)
            block += interval(*summary.acrophaseInterval, hours);
        block += ", resultant length " + figure(summary.resultantLength);
    }
    if (perCycle.residualLag1)
        block += "\nLag-1 correlation of the whole record's cosinor residuals: "
            + figure(*perCycle.residualLag1);
    return block;
}

std::string restBlock(const RestActivity& measures)
{
    std::string block = "\n\nRest-activity (" + std::to_string(measures.days) + " whole days, bins of "
        + figure(measures.binMinutes) + " min)";
    if (!measures.determined())
        return block + ": undetermined: " + measures.undeterminedReason;
    block += ":\nIS " + figure(measures.is) + ", IV " + figure(measures.iv) + ", RA "
        + (measures.ra ? figure(*measures.ra) : std::string("NA")) + "\nL5 " + figure(measures.l5) + " from "
        + hours(measures.l5OnsetHours) + " h, M10 " + figure(measures.m10) + " from "
        + hours(measures.m10OnsetHours) + " h";
    return block;
}

} // namespace

std::string StudyReport(const StudyResults& study, const CosinorFit* cosinor)
{
    std::string text = periodogramBlock(study, cosinor);
    if (study.components)
        text += componentsBlock(*study.components);
    if (study.perCycle)
        text += cyclesBlock(*study.perCycle);
    if (study.restActivity)
        text += restBlock(*study.restActivity);
    return text;
}

std::string PopulationErrorsLine(const CosinorFit& population, const std::optional<CoefficientErrors>& errors)
{
    if (!errors || !population.determined())
        return {};
    return "\nbeta: " + figure(population.coefficients.beta) + " (SE " + figure(errors->beta)
        + "), gamma: " + figure(population.coefficients.gamma) + " (SE " + figure(errors->gamma) + ")";
}

std::string ComparisonBlock(const PopulationComparison& comparison, const std::vector<std::string>& names)
{
    std::string block = "Groups compared (" + std::to_string(names.size()) + " groups, "
        + std::to_string(comparison.subjects) + " subjects, period " + figure(comparison.periodHours)
        + " h):";
    const auto test = [](const char* name, const TestResult& result) {
        return std::string("\n") + name + ": F(" + figure(result.df1) + ", " + figure(result.df2)
            + ") = " + figure(result.f) + ", " + pValue(result.p);
    };
    block += test("MESOR", comparison.mesor) + test("Amplitude and acrophase", comparison.rhythm)
        + test("Amplitude", comparison.amplitude) + test("Acrophase", comparison.acrophase);
    if (const auto& diff = comparison.differences) {
        const std::string which = " (" + names[1] + " minus " + names[0] + ")";
        block += "\nHotelling's T2: " + figure(diff->hotellingT2) + "\nMESOR difference" + which + ": "
            + figure(diff->mesor.value) + interval(diff->mesor.interval, figure) + "\nAmplitude difference"
            + which + ": " + figure(diff->amplitude.value) + interval(diff->amplitude.interval, figure)
            + "\nAcrophase difference" + which + ": " + hours(diff->acrophaseHours.value) + " h"
            + interval(diff->acrophaseHours.interval, hours);
    }
    return block;
}

std::string SeriesComparisonBlock(const SeriesComparison& comparison, const std::string& first,
                                  const std::string& second)
{
    std::string block = "Two series compared (" + second + " minus " + first + ", period "
        + figure(comparison.periodHours) + " h, " + std::to_string(comparison.n1) + " and "
        + std::to_string(comparison.n2) + " values):";
    if (!comparison.determined())
        return block + "\nundetermined: " + comparison.undeterminedReason;
    const auto line
        = [](const char* name, const WaldEstimate& e, std::string (*show)(double), const char* unit) {
              return std::string("\n") + name + ": " + show(e.value) + unit + " (95% CI "
                  + show(e.interval.first) + " to " + show(e.interval.second) + unit + "), " + pValue(e.p);
          };
    block += "\n" + first + ": MESOR " + figure(comparison.mesor1.value) + ", amplitude "
        + figure(comparison.amplitude1.value) + ", acrophase " + hours(comparison.acrophase1Hours.value)
        + " h";
    block += line("MESOR difference", comparison.diffMesor, figure, "")
        + line("Amplitude difference", comparison.diffAmplitude, figure, "")
        + line("Acrophase difference", comparison.diffAcrophaseHours, hours, " h");
    block
        += "\nResidual SD: " + figure(comparison.residualSd) + " (" + figure(comparison.dfResidual) + " df)";
    return block;
}

} // namespace korvel
