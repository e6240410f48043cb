#include "pipeline/TableAnalysis.h"

#include "analysis/Cosinor.h"
#include "input/TableReader.h"
#include "pipeline/StandardInput.h"
#include "pipeline/StudySeriesSources.h"
#include "pipeline/TableSampler.h"
#include "pipeline/TableSeries.h"
#include "state/Errors.h"

#include <exception>
#include <memory>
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
    outcome.parameters.clock = ClockName(options.table.clock);
    outcome.parameters.missing = series.missing;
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

// A long table's subjects, each to a collector (and with graphs a sampler) of its own.
class SubjectSplit : public TableSink
{
public:
    SubjectSplit(TableSeriesPlan plan, bool sample, bool keep)
        : m_plan(std::move(plan))
        , m_sample(sample)
        , m_keep(keep)
        , m_angles(m_plan)
    {
    }

    // With a study analysis, the keeper holds every row of the subject's columns.
    struct Part
    {
        Part(const TableSeriesPlan& plan, bool sample)
            : collector(plan)
            , sampler(collector, plan)
            , keeper(sample ? static_cast<TableSink&>(sampler) : collector)
        {
        }
        TableSeriesCollector collector;
        TableSampler sampler;
        TableSeriesKeeper keeper;
    };

    // Each subject is begun on its own layout (subject below).
    void begin(const TableLayout&) override { }
    void subject(std::size_t index, const TableLayout& layout) override
    {
        if (index == m_parts.size()) {
            m_parts.push_back(std::make_unique<Part>(m_plan, m_sample));
            sinkOf(*m_parts.back()).begin(layout);
        }
        m_current = &sinkOf(*m_parts[index]);
    }
    void row(double elapsedHours, const double* values) override { m_current->row(elapsedHours, values); }
    void rows(const TableRows& rows) override { m_current->rows(rows); }
    // The collector's angles, when a collector alone takes the rows (the others take them
    // row by row).
    void prepareSubject(double firstClockHours, const double* elapsedHours, std::size_t count,
                        std::vector<double>& prepared) const override
    {
        if (!m_keep && !m_sample)
            m_angles.prepareFrom(firstClockHours, elapsedHours, count, prepared);
    }
    std::vector<std::unique_ptr<Part>>& parts() { return m_parts; }

private:
    TableSink& sinkOf(Part& part)
    {
        if (m_keep)
            return part.keeper;
        return m_sample ? static_cast<TableSink&>(part.sampler) : part.collector;
    }

    TableSeriesPlan m_plan;
    bool m_sample = false;
    bool m_keep = false;
    const TableSeriesCollector m_angles; // begun by none: its prepareFrom alone
    std::vector<std::unique_ptr<Part>> m_parts;
    TableSink* m_current = nullptr;
};

// The summary of one subject, as the summary of a table holding its rows alone.
TableSummary subjectSummary(const TableSummary& table, const TableSubject& subject)
{
    TableSummary one;
    one.layout = table.layout;
    one.layout.firstClockHours = subject.firstClockHours;
    one.dateOrder = table.dateOrder;
    one.rows = subject.rows;
    one.missing = subject.missing;
    one.isValueColumn = table.isValueColumn;
    one.firstStepHours = subject.firstStepHours;
    one.firstUnevenRow = subject.firstUnevenRow;
    return one;
}

// The end of a table's analysis: a table without a value column is an error; the columns
// left out and the reader's notices go with the first outcome.
std::vector<FileOutcome> withTableNotices(std::vector<FileOutcome> outcomes, const std::string& path,
                                          const TableSummary& summary)
{
    if (outcomes.empty()) {
        FileOutcome outcome;
        outcome.path = path;
        outcome.error = "no value column: no column but the time holds a number";
        outcomes.push_back(std::move(outcome));
    }
    for (const LeftOutColumn& left : summary.leftOut)
        outcomes.front().columnWarnings.push_back({left.column.name, "left out: " + left.reason});
    auto& warnings = outcomes.front().warnings;
    warnings.insert(warnings.begin(), summary.notices.begin(), summary.notices.end());
    return outcomes;
}

std::vector<FileOutcome> analyseSubjects(const AnalysisOptions& options, const std::string& path)
{
    const TableSeriesPlan plan = planOf(options);
    SubjectSplit split(plan, options.drawGraph, options.study.needsSeries());
    const TableSummary summary = ReadTable(ReadingPath(path), options.table, split);
    std::vector<FileOutcome> outcomes;
    std::vector<std::string> unplaced; // notices of subjects without a series
    for (std::size_t i = 0; i < summary.subjects.size(); ++i) {
        const TableSubject& subject = summary.subjects[i];
        SubjectSplit::Part& part = *split.parts()[i];
        const TableSummary one = subjectSummary(summary, subject);
        std::vector<SeriesSample> samples
            = options.drawGraph ? part.sampler.finish(one) : std::vector<SeriesSample>{};
        std::vector<StudySeries> rows
            = options.study.needsSeries() ? part.keeper.finish(one) : std::vector<StudySeries>{};
        std::size_t k = 0;
        const std::size_t firstOutcome = outcomes.size();
        part.collector.finish(one, BaseName(path) + ":" + subject.name, [&](TableSeries& series) {
            const std::string column = series.column.name;
            series.column.name = subject.name + ":" + column;
            outcomes.push_back(seriesOutcome(options, path, series,
                                             k < samples.size() ? &samples[k] : nullptr,
                                             k < rows.size() ? &rows[k] : nullptr));
            outcomes.back().parameters.column = column;
            outcomes.back().group = subject.group;
            ++k;
        });
        // The subject's changes of offset go with its own first series; without one, with
        // the table's notices.
        if (outcomes.size() > firstOutcome) {
            auto& warnings = outcomes[firstOutcome].warnings;
            warnings.insert(warnings.begin(), subject.notices.begin(), subject.notices.end());
        } else {
            unplaced.insert(unplaced.end(), subject.notices.begin(), subject.notices.end());
        }
        split.parts()[i].reset(); // each subject's cycles are freed as it is done
    }
    outcomes = withTableNotices(std::move(outcomes), path, summary);
    auto& warnings = outcomes.front().warnings;
    warnings.insert(warnings.begin() + static_cast<std::ptrdiff_t>(summary.notices.size()), unplaced.begin(),
                    unplaced.end());
    return outcomes;
}

} // namespace

std::vector<FileOutcome> AnalyseTable(const AnalysisOptions& options, const std::string& path)
{
    std::optional<TableSeriesCollector> collecting(std::in_place, planOf(options));
    try {
        if (!options.table.subjectColumn.empty())
            return analyseSubjects(options, path);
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
        return withTableNotices(std::move(outcomes), path, summary);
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
