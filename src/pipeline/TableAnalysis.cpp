#include "pipeline/TableAnalysis.h"

#include "analysis/Cosinor.h"
#include "input/TableReader.h"
#include "pipeline/StandardInput.h"
#include "pipeline/StudySeriesSources.h"
#include "pipeline/TableSampler.h"
#include "pipeline/TableSeries.h"
#include "state/Errors.h"

#include <exception>
#include <new>
#include <optional>

namespace korvel {

namespace {

TableSeriesPlan planOf(const AnalysisOptions& options)
{
    TableSeriesPlan plan;
    plan.periodHours = options.periodHours;
    plan.cyclesGiven = options.multiCycle;
    if (options.cyclesGiven)
        plan.cycles = options.cycles;
    plan.skipped = options.skipped;
    return plan;
}

// The method's figures of a series it ran on, as for a values-only file; what the
// cosinor used otherwise (the period and the series).
void runMethod(const AnalysisOptions& options, TableMethodInput& method, FileOutcome& outcome)
{
    const AnalysisInputs inputs{options.periodHours,     method.spacingMinutes,    method.firstPointHours,
                                options.thresholdTicked, options.criterionPercent, options.criterionText};
    try {
        AnalysisResult result = RunAnalysis(*method.state, inputs);
        AnalysisParameters& used = outcome.parameters;
        used.spacingMinutes = method.spacingMinutes;
        used.firstPointHours = method.firstPointHours;
        used.cycles = method.cycles;
        used.skip = method.skipped;
        used.valuesUsed = method.valuesUsed;
        outcome.points = method.state->PointCount;
        outcome.summary = method.summary;
        outcome.analysis = std::move(result);
        outcome.recording = std::move(method.recording);
        outcome.recording->path = outcome.path;
        if (options.drawGraph) {
            outcome.figureTitle = BaseName(outcome.path) + ":" + used.series;
            outcome.figureState = std::move(method.state);
        }
    } catch (const std::exception& e) {
        outcome.methodNotRun = e.what();
    }
}

// The study analyses on every row of the column; the cosinor's errors from its sums, or
// from the rows when the cosinor was refitted at the periodogram's peak.
void runStudy(const AnalysisOptions& options, const StudySeries* rows, const CosinorMoments& moments,
              FileOutcome& outcome)
{
    if (rows && options.study.needsSeries()) {
        outcome.study
            = RunStudyAnalyses(options.study, *rows, outcome.parameters.periodHours, outcome.cosinor);
        outcome.warnings.insert(outcome.warnings.end(), outcome.study->warnings.begin(),
                                outcome.study->warnings.end());
    }
    if (outcome.study && outcome.study->autoPeriodHours) {
        if (outcome.cosinor->determined())
            outcome.cosinorErrors = SingleCosinorErrors(ClockHours(*rows), rows->values, *outcome.cosinor);
    } else {
        outcome.cosinorErrors = MomentCosinorErrors(moments, *outcome.cosinor);
    }
}

FileOutcome seriesOutcome(const AnalysisOptions& options, const std::string& path, TableSeries& series,
                          SeriesSample* sample, const StudySeries* rows)
{
    FileOutcome outcome;
    outcome.path = path;
    outcome.parameters.series = series.column.name;
    outcome.parameters.periodHours = options.periodHours;
    outcome.cosinor = FitCosinorFromMoments(series.cosinor, outcome.parameters.periodHours);
    outcome.warnings = WholeCycleNotices(options);
    runStudy(options, rows, series.cosinor, outcome);
    if (series.method)
        runMethod(options, *series.method, outcome);
    else
        outcome.methodNotRun = series.methodNotRun;
    if (outcome.methodNotRun)
        outcome.warnings.push_back("phase search not run: " + *outcome.methodNotRun);
    if (!outcome.cosinor->determined())
        outcome.warnings.push_back("cosinor undetermined: " + outcome.cosinor->undeterminedReason);
    if (sample && outcome.methodNotRun) {
        outcome.figureTitle = BaseName(outcome.path) + ":" + outcome.parameters.series;
        outcome.figureSample = std::move(*sample);
    }
    return outcome;
}

} // namespace

std::vector<FileOutcome> AnalyseTable(const AnalysisOptions& options, const std::string& path)
{
    std::optional<TableSeriesCollector> collecting(std::in_place, planOf(options));
    try {
        const TableSeriesPlan plan = planOf(options);
        TableSeriesCollector& collector = *collecting;
        // With graphs, a sample of each column for the series the phase search cannot draw.
        TableSampler sampler(collector, plan);
        TableSink& sampled = options.drawGraph ? static_cast<TableSink&>(sampler) : collector;
        // With a study analysis, every row of each column.
        TableSeriesKeeper keeper(sampled);
        const bool keep = options.study.needsSeries();
        const TableSummary summary
            = ReadTable(ReadingPath(path), options.table, keep ? static_cast<TableSink&>(keeper) : sampled);
        std::vector<SeriesSample> samples
            = options.drawGraph ? sampler.finish(summary) : std::vector<SeriesSample>{};
        std::vector<StudySeries> rows = keep ? keeper.finish(summary) : std::vector<StudySeries>{};
        std::vector<FileOutcome> outcomes;
        outcomes.reserve(summary.isValueColumn.size());
        // One series at a time, so that a wide table holds the cycles of one column only.
        collector.finish(summary, BaseName(path), [&](TableSeries& series) {
            outcomes.push_back(seriesOutcome(
                options, path, series, outcomes.size() < samples.size() ? &samples[outcomes.size()] : nullptr,
                outcomes.size() < rows.size() ? &rows[outcomes.size()] : nullptr));
            if (outcomes.size() <= rows.size())
                rows[outcomes.size() - 1] = StudySeries{}; // done with its rows
        });
        if (outcomes.empty()) {
            FileOutcome outcome;
            outcome.path = path;
            outcome.error = "no value column: no column but the time holds a number";
            outcomes.push_back(std::move(outcome));
        }
        for (const LeftOutColumn& left : summary.leftOut)
            outcomes.front().columnWarnings.push_back({left.column.name, "left out: " + left.reason});
        return outcomes;
    } catch (const std::bad_alloc&) {
        const std::size_t columns = collecting->columnCount();
        collecting.reset(); // the message needs a little of what the columns held
        FileOutcome outcome;
        outcome.path = path;
        outcome.error = columns > 0
            ? "the table is too wide for the memory at hand: " + std::to_string(columns) + " value columns"
            : std::string("the table is too wide for the memory at hand");
        return {std::move(outcome)};
    } catch (const std::exception& e) {
        FileOutcome outcome;
        outcome.path = path;
        const std::string text = e.what();
        const std::string prefix = ReadingPath(path) + ": ";
        outcome.error = text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
        return {std::move(outcome)};
    }
}

} // namespace korvel
