#include "output/StudyColumns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace korvel {

namespace {

using Kind = ResultCell::Kind;
using Cells = std::vector<ResultCell>;

const ResultColumn GroupColumns[] = {{"group", Kind::Text}};
const ResultColumn TableColumns[] = {{"clock", Kind::Text}, {"missing", Kind::Number}};
const ResultColumn ErrorColumns[] = {
    {"cosinor_beta", Kind::Number},
    {"cosinor_beta_se", Kind::Number},
    {"cosinor_gamma", Kind::Number},
    {"cosinor_gamma_se", Kind::Number},
};
const ResultColumn AutoColumns[] = {{"cosinor_period_h", Kind::Number}};
const ResultColumn ComparisonColumns[] = {
    {"compare_groups", Kind::Number},          {"compare_mesor_f", Kind::Number},
    {"compare_mesor_p", Kind::Number},         {"compare_rhythm_f", Kind::Number},
    {"compare_rhythm_p", Kind::Number},        {"compare_wilks_lambda", Kind::Number},
    {"compare_amplitude_f", Kind::Number},     {"compare_amplitude_p", Kind::Number},
    {"compare_acrophase_f", Kind::Number},     {"compare_acrophase_p", Kind::Number},
    {"compare_hotelling_t2", Kind::Number},    {"diff_mesor", Kind::Number},
    {"diff_mesor_ci_low", Kind::Number},       {"diff_mesor_ci_high", Kind::Number},
    {"diff_amplitude", Kind::Number},          {"diff_amplitude_ci_low", Kind::Number},
    {"diff_amplitude_ci_high", Kind::Number},  {"diff_acrophase_h", Kind::Number},
    {"diff_acrophase_ci_low_h", Kind::Number}, {"diff_acrophase_ci_high_h", Kind::Number},
};
const ResultColumn ComponentColumns[] = {
    {"component_period_h", Kind::Number},
    {"components_mesor", Kind::Number},
    {"components_mesor_ci_low", Kind::Number},
    {"components_mesor_ci_high", Kind::Number},
    {"components_f", Kind::Number},
    {"components_p", Kind::Number},
    {"components_percent_rhythm", Kind::Number},
    {"orthophase_h", Kind::Number},
    {"bathyphase_h", Kind::Number},
    {"global_amplitude", Kind::Number},
};
const ResultColumn CycleColumns[] = {
    {"cycle", Kind::Number},
    {"cycle_date", Kind::Text},
    {"cycle_coverage", Kind::Number},
    {"cycles_fitted", Kind::Number},
    {"cycles_mesor", Kind::Number},
    {"cycles_mesor_ci_low", Kind::Number},
    {"cycles_mesor_ci_high", Kind::Number},
    {"cycles_amplitude", Kind::Number},
    {"cycles_amplitude_ci_low", Kind::Number},
    {"cycles_amplitude_ci_high", Kind::Number},
    {"cycles_acrophase_h", Kind::Number},
    {"cycles_acrophase_ci_low_h", Kind::Number},
    {"cycles_acrophase_ci_high_h", Kind::Number},
    {"cycles_resultant_length", Kind::Number},
    {"residual_lag1", Kind::Number},
};
const ResultColumn PeriodogramColumns[] = {
    {"ls_period_h", Kind::Number},     {"ls_power", Kind::Number}, {"ls_fap", Kind::Number},
    {"chisq_period_h", Kind::Number},  {"chisq_qp", Kind::Number}, {"chisq_critical", Kind::Number},
    {"chisq_significant", Kind::Flag},
};
const ResultColumn RestColumns[] = {
    {"is", Kind::Number},          {"iv", Kind::Number},         {"ra", Kind::Number},
    {"l5", Kind::Number},          {"l5_onset_h", Kind::Number}, {"m10", Kind::Number},
    {"m10_onset_h", Kind::Number}, {"ra_days", Kind::Number},
};

ResultCell number(double value)
{
    return NumberCell(value);
}

ResultCell missing()
{
    return MissingCell();
}

ResultCell text(std::string value)
{
    return TextCell(std::move(value));
}

// Where each block starts in a row of the columns, from the first study column; npos when
// the block is not written.
struct Offsets
{
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::size_t group = None, errors = None, autoPeriod = None, comparison = None, components = None,
                cycles = None, periodogram = None, rest = None, table = None, count = 0;
};

Offsets offsetsOf(const CsvColumns& columns)
{
    Offsets at;
    const auto take = [&](bool asked, std::size_t& offset, std::size_t size) {
        if (asked) {
            offset = at.count;
            at.count += size;
        }
    };
    take(columns.groups || columns.table, at.group, std::size(GroupColumns));
    take(columns.cosinor, at.errors, std::size(ErrorColumns));
    take(columns.autoPeriod, at.autoPeriod, std::size(AutoColumns));
    take(columns.groups, at.comparison, std::size(ComparisonColumns));
    take(columns.components, at.components, std::size(ComponentColumns));
    take(columns.perCycle, at.cycles, std::size(CycleColumns));
    take(columns.periodogram, at.periodogram, std::size(PeriodogramColumns));
    take(columns.restActivity, at.rest, std::size(RestColumns));
    take(columns.table, at.table, std::size(TableColumns));
    return at;
}

// Writes cells from a block's start, when the block is written.
class BlockCells
{
public:
    BlockCells(Cells& row, std::size_t base, std::size_t offset)
        : m_row(row)
        , m_at(offset == Offsets::None ? Offsets::None : base + offset)
    {
    }
    bool written() const { return m_at != Offsets::None; }
    void set(std::size_t i, const ResultCell& cell)
    {
        if (written())
            m_row[m_at + i] = cell;
    }
    void interval(std::size_t i, const Interval& interval)
    {
        set(i, number(interval.first));
        set(i + 1, number(interval.second));
    }

private:
    Cells& m_row;
    std::size_t m_at;
};

void setErrors(BlockCells block, const CosinorFit& fit, const std::optional<CoefficientErrors>& errors)
{
    if (!block.written() || !fit.determined())
        return;
    block.set(0, number(fit.coefficients.beta));
    block.set(1, errors ? number(errors->beta) : missing());
    block.set(2, number(fit.coefficients.gamma));
    block.set(3, errors ? number(errors->gamma) : missing());
}

std::string dateText(const std::chrono::year_month_day& date)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

void setComponents(BlockCells block, const MultiComponentCosinor& fit)
{
    if (!fit.determined()) {
        for (std::size_t i = 1; i < std::size(ComponentColumns); ++i)
            block.set(i, missing());
        return;
    }
    block.set(1, number(fit.mesor));
    block.interval(2, fit.mesorInterval);
    block.set(4, number(fit.f));
    block.set(5, number(fit.p));
    block.set(6, number(fit.percentRhythm));
    block.set(7, number(fit.orthophaseHours));
    block.set(8, number(fit.bathyphaseHours));
    block.set(9, number(fit.globalAmplitude));
}

void setCycleSummary(BlockCells block, const PerCycleCosinor& perCycle)
{
    const CycleSummary& summary = perCycle.summary;
    block.set(3, number(static_cast<double>(summary.cycles)));
    if (perCycle.residualLag1)
        block.set(14, number(*perCycle.residualLag1));
    else
        block.set(14, missing());
    if (!perCycle.determined() || !summary.determined()) {
        for (std::size_t i = 4; i < 14; ++i)
            block.set(i, missing());
        return;
    }
    block.set(4, number(summary.mesor));
    block.interval(5, summary.mesorInterval);
    block.set(7, number(summary.amplitude));
    block.interval(8, summary.amplitudeInterval);
    block.set(10, number(summary.acrophaseHours));
    if (summary.acrophaseInterval) {
        block.interval(11, *summary.acrophaseInterval);
    } else {
        block.set(11, missing());
        block.set(12, missing());
    }
    block.set(13, number(summary.resultantLength));
}

void setPeriodograms(BlockCells block, const StudyResults& study)
{
    if (study.lombScargle && study.lombScargle->determined()) {
        block.set(0, number(study.lombScargle->peakPeriodHours));
        block.set(1, number(study.lombScargle->peakPower));
        block.set(2, number(study.lombScargle->peakFalseAlarm));
    } else {
        for (std::size_t i = 0; i < 3; ++i)
            block.set(i, missing());
    }
    if (study.chiSquare && study.chiSquare->determined()) {
        block.set(3, number(study.chiSquare->peakPeriodHours));
        block.set(4, number(study.chiSquare->peakQp));
        block.set(5, number(study.chiSquare->peakCritical));
        ResultCell flag;
        flag.kind = Kind::Flag;
        flag.flag = study.chiSquare->peakSignificant;
        block.set(6, flag);
    } else {
        for (std::size_t i = 3; i < 7; ++i)
            block.set(i, missing());
    }
}

void setRestActivity(BlockCells block, const RestActivity& measures)
{
    block.set(7, number(static_cast<double>(measures.days)));
    if (!measures.determined()) {
        for (std::size_t i = 0; i < 7; ++i)
            block.set(i, missing());
        return;
    }
    block.set(0, number(measures.is));
    block.set(1, number(measures.iv));
    block.set(2, measures.ra ? number(*measures.ra) : missing());
    block.set(3, number(measures.l5));
    block.set(4, number(measures.l5OnsetHours));
    block.set(5, number(measures.m10));
    block.set(6, number(measures.m10OnsetHours));
}

std::size_t studyBase(const CsvColumns& columns)
{
    return ResultColumns(columns).size() - offsetsOf(columns).count;
}

} // namespace

CsvColumns ColumnsFor(const AnalysisOptions& options, bool groups)
{
    CsvColumns columns;
    columns.thresholdTicked = options.thresholdTicked;
    columns.cosinor = options.cosinor;
    columns.groups = groups;
    columns.components = options.study.multiComponent();
    columns.perCycle = options.study.perCycle;
    columns.periodogram = options.study.periodogram || options.study.autoPeriod;
    columns.autoPeriod = options.study.autoPeriod;
    columns.restActivity = options.study.restActivity;
    return columns;
}

std::vector<ResultColumn> StudyColumns(const CsvColumns& columns)
{
    std::vector<ResultColumn> all;
    const auto add = [&all](bool asked, const auto& block) {
        if (asked)
            all.insert(all.end(), std::begin(block), std::end(block));
    };
    add(columns.groups || columns.table, GroupColumns);
    add(columns.cosinor, ErrorColumns);
    add(columns.autoPeriod, AutoColumns);
    add(columns.groups, ComparisonColumns);
    add(columns.components, ComponentColumns);
    add(columns.perCycle, CycleColumns);
    add(columns.periodogram, PeriodogramColumns);
    add(columns.restActivity, RestColumns);
    add(columns.table, TableColumns);
    return all;
}

void SetStudyCells(Cells& row, std::size_t at, const FileOutcome& outcome, const CsvColumns& columns)
{
    const Offsets offsets = offsetsOf(columns);
    BlockCells(row, at, offsets.group).set(0, text(outcome.group));
    if (outcome.error)
        return;
    BlockCells table(row, at, offsets.table);
    table.set(0, text(outcome.parameters.clock));
    if (outcome.parameters.missing)
        table.set(1, number(static_cast<double>(*outcome.parameters.missing)));
    if (outcome.cosinor)
        setErrors(BlockCells(row, at, offsets.errors), *outcome.cosinor, outcome.cosinorErrors);
    if (!outcome.study)
        return;
    const StudyResults& study = *outcome.study;
    BlockCells(row, at, offsets.autoPeriod)
        .set(0, study.autoPeriodHours ? number(*study.autoPeriodHours) : missing());
    if (study.components)
        setComponents(BlockCells(row, at, offsets.components), *study.components);
    if (study.perCycle)
        setCycleSummary(BlockCells(row, at, offsets.cycles), *study.perCycle);
    setPeriodograms(BlockCells(row, at, offsets.periodogram), study);
    if (study.restActivity)
        setRestActivity(BlockCells(row, at, offsets.rest), *study.restActivity);
}

void SetPopulationStudyCells(Cells& row, std::size_t at, const CosinorFit& population,
                             const std::string& group, const std::optional<CoefficientErrors>& errors,
                             const CsvColumns& columns)
{
    const Offsets offsets = offsetsOf(columns);
    BlockCells(row, at, offsets.group).set(0, text(group));
    setErrors(BlockCells(row, at, offsets.errors), population, errors);
}

std::vector<Cells> StudyRows(const FileOutcome& outcome, const CsvColumns& columns)
{
    std::vector<Cells> rows;
    if (!outcome.study || outcome.error)
        return rows;
    const Offsets offsets = offsetsOf(columns);
    const std::size_t at = studyBase(columns);
    const std::string& series = outcome.parameters.series;
    if (const auto& fit = outcome.study->components; fit && fit->determined() && columns.components) {
        for (std::size_t k = 0; k < fit->components.size(); ++k) {
            Cells row = StudyRowCells(outcome.path, series, fit->components[k], columns);
            BlockCells(row, at, offsets.group).set(0, text(outcome.group));
            setErrors(BlockCells(row, at, offsets.errors), fit->components[k], fit->componentErrors[k]);
            BlockCells(row, at, offsets.components).set(0, number(fit->periodsHours[k]));
            rows.push_back(std::move(row));
        }
    }
    if (const auto& perCycle = outcome.study->perCycle; perCycle && columns.perCycle) {
        for (const CycleFit& cycle : perCycle->cycles) {
            Cells row = StudyRowCells(outcome.path, series, cycle.fit, columns);
            BlockCells(row, at, offsets.group).set(0, text(outcome.group));
            setErrors(BlockCells(row, at, offsets.errors), cycle.fit, std::nullopt);
            BlockCells block(row, at, offsets.cycles);
            block.set(0, number(static_cast<double>(cycle.cycle)));
            // Values-only files have no dates: their cycles are numbered only.
            if (outcome.study->originDateKnown)
                block.set(1, text(dateText(cycle.date)));
            block.set(2, number(cycle.coverage));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

Cells ComparisonCells(const PopulationComparison& comparison, const CsvColumns& columns,
                      const std::string& series)
{
    const std::vector<ResultColumn> all = ResultColumns(columns);
    Cells row(all.size());
    row[0] = text("comparison");
    row[1] = number(static_cast<double>(comparison.subjects));
    const auto seriesAt
        = std::find_if(all.begin(), all.end(), [](const ResultColumn& c) { return c.name == "series"; });
    row[static_cast<std::size_t>(seriesAt - all.begin())] = text(series);
    const std::size_t at = studyBase(columns);
    BlockCells block(row, at, offsetsOf(columns).comparison);
    block.set(0, number(static_cast<double>(comparison.groups.size())));
    if (!comparison.determined()) {
        for (std::size_t i = 1; i < std::size(ComparisonColumns); ++i)
            block.set(i, missing());
        return row;
    }
    block.set(1, number(comparison.mesor.f));
    block.set(2, number(comparison.mesor.p));
    block.set(3, number(comparison.rhythm.f));
    block.set(4, number(comparison.rhythm.p));
    block.set(5, number(comparison.wilksLambda));
    block.set(6, number(comparison.amplitude.f));
    block.set(7, number(comparison.amplitude.p));
    block.set(8, number(comparison.acrophase.f));
    block.set(9, number(comparison.acrophase.p));
    if (const auto& diff = comparison.differences) {
        block.set(10, number(diff->hotellingT2));
        block.set(11, number(diff->mesor.value));
        block.interval(12, diff->mesor.interval);
        block.set(14, number(diff->amplitude.value));
        block.interval(15, diff->amplitude.interval);
        block.set(17, number(diff->acrophaseHours.value));
        block.interval(18, diff->acrophaseHours.interval);
    }
    return row;
}

} // namespace korvel
