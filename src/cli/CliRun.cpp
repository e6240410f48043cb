#include "cli/CliRun.h"

#include "analysis/PopulationCosinor.h"
#include "cli/CliOptions.h"
#include "cli/CompareSeries.h"
#include "cli/MergeShards.h"
#include "cli/OrderedParallel.h"
#include "cli/PartialOutput.h"
#include "cli/ProgressLine.h"
#include "cli/StudyGroups.h"
#include "cli/StudyOutput.h"
#include "cli/SvgFile.h"
#include "output/CosinorReport.h"
#include "output/CsvWriter.h"
#include "output/Outcomes.h"
#include "output/ReportWriter.h"
#include "output/StudyColumns.h"
#include "pipeline/FileAnalysis.h"
#include "pipeline/StandardInput.h"
#include "pipeline/TableAnalysis.h"
#include "state/TextLines.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvel::cli {

namespace {

// One diagnostic line about a file (or a table's series, FILE:COLUMN): its name, then
// the text, then a line feed. A name or text holding a line break still gives one line.
std::string diagnosticLine(const std::string& path, const std::string& series, const std::string& text)
{
    return BlankLineBreaks(DisplayName(path) + (series.empty() ? "" : ":" + series) + ": " + text) + '\n';
}

std::string diagnosticLine(const FileOutcome& outcome, const std::string& text)
{
    return diagnosticLine(outcome.path, outcome.parameters.series, text);
}

// A graph drawn on the worker, with the names it is written under.
struct Graph
{
    std::string path; // the file's, as given
    std::string series; // a table's series; empty for plain files
    std::string svg;
    std::string actogram; // written as NAME.actogram.svg beside NAME.svg; empty: none
    std::string periodogram; // NAME.periodogram.svg
};

// DIR/NAME.svg becomes DIR/NAME.KIND.svg.
std::string besidePath(const std::string& svgPath, const std::string& kind)
{
    return svgPath.substr(0, svgPath.size() - 4) + "." + kind + ".svg";
}

// Writes the graph under a name no earlier graph of the run has; false on failure.
bool writeGraph(const std::string& dir, const Graph& graph, SvgNames& names, std::ostream& err)
{
    const std::string svgPath = names.choose(dir, graph.path, graph.series);
    const std::string natural = SvgPath(dir, graph.path, graph.series);
    if (svgPath != natural)
        err << diagnosticLine(graph.path, graph.series,
                              "warning: the graph is written as " + svgPath + "; " + natural
                                  + " holds the graph of an earlier file");
    if (const auto failure = WriteSvgFile(svgPath, graph.svg)) {
        err << diagnosticLine(graph.path, graph.series, *failure);
        return false;
    }
    names.markWritten(svgPath);
    for (const auto& [kind, svg] :
         {std::pair{"actogram", &graph.actogram}, std::pair{"periodogram", &graph.periodogram}})
        if (!svg->empty())
            if (const auto failure = WriteSvgFile(besidePath(svgPath, kind), *svg)) {
                err << diagnosticLine(graph.path, graph.series, *failure);
                return false;
            }
    return true;
}

// The population-mean cosinor of the files whose own cosinor was determined, one per
// variable (a table's column name) pooled; written last. Named by the column when
// there are several. Undetermined, it is only explained on err, and the run fails.
int writePopulation(const CliOptions& options, const std::vector<GroupedSubject>& subjects,
                    std::size_t seriesCount, std::optional<ReportWriter>& report,
                    const std::optional<CsvColumns>& csv, std::ostream& out, std::ostream& err)
{
    const PopulationPools pools = PoolsOfSubjects(subjects, false);
    const std::vector<std::vector<CosinorCoefficients>> pooled = PooledCoefficients(pools, subjects);
    int status = ExitAnalysed;
    for (std::size_t v = 0; v < pools.variables.size(); ++v) {
        const std::string name = pools.variableName(v);
        const std::vector<CosinorCoefficients>& members = pooled[pools.index(v, 0)];
        const CosinorFit population = FitPopulationCosinor(members, options.periodHours);
        if (!population.determined()) {
            err << "korvel-cli: population cosinor " << (name.empty() ? std::string() : "of " + name + " ")
                << "undetermined: " << population.undeterminedReason << " (" << members.size() << " of "
                << seriesCount << (options.tables ? " series" : " files") << " with a determined cosinor)\n";
            status = ExitFileFailed;
            continue;
        }
        if (csv)
            out << CsvPopulationRow(population, *csv, name) << '\n';
        else
            report->write(CosinorBlock(
                population, options.tables ? CosinorKind::PopulationOfSeries : CosinorKind::Population,
                name));
    }
    return status;
}

// What a file (or each series of a table) gives to write, made on the worker that
// analysed it, so that the thread that writes every file in turn only writes bytes:
// the text for out and the lines for err, in the order one file after the other writes
// them. The analysis itself is freed where it was made; what is handed over is mostly
// one string.
struct FileOutput
{
    std::string out; // the reports (joined as the writer separates them) or the csv rows
    bool printed = false; // a report or a row is there to write
    std::string diagnostics; // the warning and error lines for err
    bool failed = false; // a file or series not analysed
    bool warned = false; // a warning about the file or one of its series
    std::vector<GroupedSubject> subjects; // determined cosinors, for --population and the groups
    std::vector<Graph> graphed; // with --svg: the series with a graph made
    std::size_t seriesCount = 0; // 1, or the series of a table
    std::vector<StudySubject> study; // with --html, --summary or --groups
};

// A table gives one outcome per series; every other file one.
FileOutput analyseOne(const CliOptions& options, const std::string& path,
                      const std::optional<CsvColumns>& csv, const StudyGroups* groups,
                      const RunTables* runTables)
{
    std::vector<FileOutcome> outcomes = options.tables
        ? AnalyseTable(options, path)
        : std::vector<FileOutcome>{AnalyseFile(options, path, runTables)};
    FileOutput output;
    if (groups)
        for (FileOutcome& outcome : outcomes) {
            // A long table's group column names the group before the groups file.
            if (outcome.error || !outcome.group.empty())
                continue;
            outcome.group = GroupOf(*groups, outcome.path, outcome.parameters.series);
            if (outcome.group.empty())
                outcome.warnings.push_back("not named in --groups " + *options.groupsFile
                                           + ": left out of the groups");
        }
    std::vector<SeriesFigures> figures;
    if (options.figures.needSeries(options.svgDir.has_value()))
        figures = DrawSeriesFigures(options, path, outcomes);
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        FileOutcome& outcome = outcomes[i];
        output.warned = output.warned || !outcome.warnings.empty() || !outcome.columnWarnings.empty();
        if (!options.quiet) {
            for (const ColumnWarning& warning : outcome.columnWarnings)
                output.diagnostics
                    += diagnosticLine(outcome.path, warning.column, "warning: " + warning.text);
            for (const std::string& warning : outcome.warnings)
                output.diagnostics += diagnosticLine(outcome, "warning: " + warning);
        }
        if (outcome.error) {
            output.diagnostics += diagnosticLine(outcome, *outcome.error);
            output.failed = true;
        }
        if (csv) {
            AppendCsvRow(output.out, outcome, *csv);
            output.printed = true;
        } else if (outcome.analysis || outcome.methodNotRun) {
            AppendPrintedReport(output.out, FileReport(outcome));
            output.printed = true;
        }
        if (outcome.cosinor && outcome.cosinor->determined()) {
            output.subjects.push_back(
                {outcome.group, PopulationVariable(options, outcome), outcome.cosinor->coefficients});
        }
        if (!figures.empty()) {
            SeriesFigures& drawn = figures[i];
            if (!options.quiet)
                for (const std::string& note : drawn.notes)
                    output.diagnostics += diagnosticLine(outcome, "warning: " + note);
            if (options.svgDir && !drawn.profile.empty())
                output.graphed.push_back({outcome.path, outcome.parameters.series, std::move(drawn.profile),
                                          std::move(drawn.actogram), std::move(drawn.periodogram)});
            if (drawn.subject)
                output.study.push_back(std::move(*drawn.subject));
        }
    }
    output.seriesCount = outcomes.size();
    return output;
}

// The counts of the summary line.
struct Tally
{
    std::size_t failed = 0;
    std::size_t warned = 0;
};

// With --output: where the run writes, and from where a --resume goes on.
struct OutputPlan
{
    std::unique_ptr<PartialOutput> partial; // null without --output, or with nothing to do
    std::size_t doneInputs = 0;
    std::size_t failedInputs = 0;
    bool writeHeader = true;
    bool nothingToDo = false;
    std::string fault;
};

OutputPlan planOutput(const CliOptions& options, const std::optional<CsvColumns>& columns)
{
    OutputPlan plan;
    if (!options.output)
        return plan;
    const std::string partial = PartialPath(*options.output);
    std::size_t keepBytes = 0;
    if (options.resume) {
        const ResumePoint point = FindResumePoint(*options.output, CsvHeader(*columns), options.files);
        if (!point.fault.empty()) {
            plan.fault = point.fault;
            return plan;
        }
        plan.doneInputs = point.doneInputs;
        plan.failedInputs = point.failedInputs;
        if (point.complete) {
            plan.nothingToDo = true;
            return plan;
        }
        keepBytes = point.keepBytes;
        if (point.copyFrom) {
            // FILE is whole but the list is longer: go on in a new partial, FILE stays.
            plan.partial = PartialOutput::Open(partial, 0, plan.fault);
            if (plan.partial) {
                std::ostream copy(plan.partial.get());
                copy << *point.copyFrom;
            }
            plan.writeHeader = point.copyFrom->empty();
            return plan;
        }
    }
    plan.partial = PartialOutput::Open(partial, keepBytes, plan.fault);
    plan.writeHeader = keepBytes == 0;
    return plan;
}

// Files are analysed on options.jobs threads (one per core by default), and their output
// is written in the order of the arguments, each file's as soon as it and every earlier
// one are done: the same bytes as one file after the other. The output is flushed after
// each file with one thread, and with several whenever the next file is not done yet,
// so that a long batch shows its progress without a write per file. Graphs are written
// here, in order, so that they get the names one after the other gives them.
int analyseAll(const CliOptions& options, std::ostream& standardOut, std::ostream& err, bool errIsTerminal,
               const std::string& command, std::string_view version)
{
    std::optional<CsvColumns> columns;
    std::optional<StudyGroups> groups;
    if (options.groupsFile) {
        std::string fault;
        groups = ReadStudyGroups(*options.groupsFile, fault);
        if (!fault.empty()) {
            err << "korvel-cli: " << BlankLineBreaks(fault) << '\n';
            return ExitUsage;
        }
    }
    if (options.format == OutputFormat::Csv) {
        columns = ColumnsFor(options, RunHasGroups(options));
        columns->table = options.tables;
    }
    OutputPlan plan = planOutput(options, columns);
    if (!plan.fault.empty()) {
        err << "korvel-cli: " << BlankLineBreaks(plan.fault) << '\n';
        return ExitFileFailed;
    }
    std::optional<std::ostream> fileOut;
    if (plan.partial)
        fileOut.emplace(plan.partial.get());
    std::ostream& out = fileOut ? *fileOut : standardOut;

    std::optional<ReportWriter> report;
    if (!columns)
        report.emplace(out);
    else if (plan.writeHeader && !plan.nothingToDo)
        out << CsvHeader(*columns) << '\n';
    std::vector<GroupedSubject> subjects;
    std::size_t seriesCount = 0; // files, or the series of the tables
    Tally tally{plan.failedInputs, 0};

    int status = plan.failedInputs > 0 ? ExitFileFailed : ExitAnalysed;
    SvgNames svgNames;
    const unsigned jobs = JobCount(options);
    const std::size_t total = options.files.size();
    const std::size_t first = plan.nothingToDo ? total : plan.doneInputs;
    const ProgressMode mode = options.quiet ? ProgressMode::Off
        : errIsTerminal                     ? ProgressMode::Redrawn
        : options.progress                  ? ProgressMode::Lines
                                            : ProgressMode::Off;
    ProgressLine progress(err, mode, total);
    std::size_t done = first;
    std::vector<StudySubject> study;
    std::vector<std::string> warnings; // every diagnostic line, for the study report
    const auto write = [&](std::size_t, const FileOutput& output) {
        seriesCount += output.seriesCount;
        ++done;
        if (!output.diagnostics.empty()) {
            progress.erase();
            err << output.diagnostics;
            if (options.figures.html)
                for (std::size_t from = 0, to;
                     (to = output.diagnostics.find('\n', from)) != std::string::npos; from = to + 1)
                    warnings.push_back(output.diagnostics.substr(from, to - from));
        }
        if (output.failed) {
            status = ExitFileFailed;
            ++tally.failed;
        } else if (output.warned) {
            ++tally.warned;
        }
        if (output.printed) {
            if (columns)
                out << output.out;
            else
                report->writePrinted(output.out);
        }
        subjects.insert(subjects.end(), output.subjects.begin(), output.subjects.end());
        study.insert(study.end(), std::make_move_iterator(output.study.begin()),
                     std::make_move_iterator(output.study.end()));
        if (jobs == 1)
            out.flush();
        for (const Graph& graph : output.graphed)
            if (!writeGraph(*options.svgDir, graph, svgNames, err))
                status = ExitFileFailed;
        progress.show(done);
    };
    // The files of a run are read at the same times: their cosinor's angles and the phase
    // search's figures are taken once (for one file alone that would only add to its work).
    const RunTables runTables = options.tables || total - first < 2 ? RunTables{} : FileRunTables(options);
    // One table alone is read on the jobs' threads (--jobs N, or one per core for a large
    // file); fewer tables than jobs share them out, and more read side by side on one each.
    CliOptions reading = options;
    const std::size_t tables = total - first;
    reading.table.threads = tables <= 1 ? options.jobs > 0 ? options.jobs : 0u
        : tables < jobs                 ? static_cast<unsigned>(jobs / tables)
                                        : 1u;
    // Rows of figures print no report: its texts are not made.
    reading.reportTexts = !columns;
    OrderedParallel<FileOutput>(
        total - first, jobs,
        [&](std::size_t index) {
            return analyseOne(reading, options.files[first + index], columns, groups ? &*groups : nullptr,
                              &runTables);
        },
        write,
        [&] {
            out.flush();
            progress.show(done);
        });
    progress.erase();
    const std::vector<std::string> groupOrder = groups ? groups->order : std::vector<std::string>{};
    if (RunHasGroups(options)) {
        if (!WriteGroups(groupOrder, subjects, options.periodHours, options.tables, report, columns, out,
                         err))
            status = ExitFileFailed;
    } else if (options.population
               && writePopulation(options, subjects, seriesCount, report, columns, out, err)
                   != ExitAnalysed) {
        status = ExitFileFailed;
    }
    if (options.figures.study() || options.svgDir)
        if (!WriteStudyOutputs(options, study, groupOrder, warnings, command, version, err))
            status = ExitFileFailed;
    if (plan.partial) {
        out.flush();
        std::string fault
            = out ? plan.partial->finish(*options.output) : "cannot write " + PartialPath(*options.output);
        if (!fault.empty()) {
            err << "korvel-cli: " << fault << '\n';
            status = ExitFileFailed;
        }
    }
    if (total > 1 && !options.quiet)
        err << "korvel-cli: " << total << " files: " << total - tally.failed << " analysed, " << tally.failed
            << " failed, " << tally.warned << " warned\n";
    return status;
}

} // namespace

int RunCli(std::vector<std::string> arguments, std::string_view version, std::ostream& out, std::ostream& err,
           bool errIsTerminal)
{
    if (!arguments.empty() && arguments.front() == "merge")
        return RunMerge({arguments.begin() + 1, arguments.end()}, out, err);
    if (!arguments.empty() && arguments.front() == "compare")
        return RunCompare({arguments.begin() + 1, arguments.end()}, out, err);
    const std::string command = CommandText(arguments);
    const ParsedCommandLine parsed = ParseCommandLine(std::move(arguments));
    int status = ExitAnalysed;
    switch (parsed.action) {
    case CliAction::Refuse:
        err << parsed.message << '\n';
        return ExitUsage;
    case CliAction::ShowHelp:
        out << UsageText();
        break;
    case CliAction::ShowVersion:
        out << VersionText(version);
        break;
    case CliAction::Run:
        status = analyseAll(parsed.options, out, err, errIsTerminal, command, version);
        break;
    }
    out.flush();
    if (!out) {
        err << "korvel-cli: cannot write the output\n";
        return ExitFileFailed;
    }
    return status;
}

} // namespace korvel::cli
