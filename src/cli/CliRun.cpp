#include "cli/CliRun.h"

#include "analysis/PopulationCosinor.h"
#include "cli/CliOptions.h"
#include "cli/OrderedParallel.h"
#include "cli/SvgFile.h"
#include "output/CosinorReport.h"
#include "output/CsvWriter.h"
#include "output/FileAnalysis.h"
#include "output/ReportWriter.h"
#include "output/StandardInput.h"
#include "output/TableAnalysis.h"
#include "state/TextLines.h"

#include <optional>
#include <string>
#include <vector>

namespace korvel::cli {

namespace {

// One diagnostic line about a file (or a table's series, FILE:COLUMN): its name, then
// the text. A name or text holding a line break still gives one line.
void diagnose(std::ostream& err, const FileOutcome& outcome, const std::string& text)
{
    const std::string& series = outcome.parameters.series;
    err << BlankLineBreaks(DisplayName(outcome.path) + (series.empty() ? "" : ":" + series) + ": " + text)
        << '\n';
}

// Writes the graph under a name no earlier graph of the run has; false on failure.
bool writeGraph(const std::string& dir, const FileOutcome& outcome, SvgNames& names, std::ostream& err)
{
    const std::string& series = outcome.parameters.series;
    const std::string svgPath = names.choose(dir, outcome.path, series);
    const std::string natural = SvgPath(dir, outcome.path, series);
    if (svgPath != natural)
        diagnose(err, outcome,
                 "warning: the graph is written as " + svgPath + "; " + natural
                     + " holds the graph of an earlier file");
    if (const auto failure = WriteSvgFile(svgPath, outcome.svg)) {
        diagnose(err, outcome, *failure);
        return false;
    }
    names.markWritten(svgPath);
    return true;
}

// The population-mean cosinor of the files whose own cosinor was determined; written
// last. Undetermined, it is only explained on err, and the run fails.
int writePopulation(const CliOptions& options, const std::vector<CosinorCoefficients>& subjects,
                    std::size_t seriesCount, std::optional<ReportWriter>& report,
                    std::optional<CsvWriter>& csv, std::ostream& err)
{
    const CosinorFit population = FitPopulationCosinor(subjects, options.periodHours);
    if (!population.determined()) {
        err << "korvel-cli: population cosinor undetermined: " << population.undeterminedReason << " ("
            << subjects.size() << " of " << seriesCount << (options.tables ? " series" : " files")
            << " with a determined cosinor)\n";
        return ExitFileFailed;
    }
    if (csv)
        csv->writePopulation(population);
    else
        report->write(CosinorBlock(
            population, options.tables ? CosinorKind::PopulationOfSeries : CosinorKind::Population));
    return ExitAnalysed;
}

// A file, or a table's series, analysed, with its output made beside it: the csv row, or
// the printed report (none when there is no report).
struct AnalysedSeries
{
    FileOutcome outcome;
    std::string text;
};

// A table gives one outcome per series; every other file one.
std::vector<AnalysedSeries> analyseOne(const CliOptions& options, const std::string& path,
                                       const std::optional<CsvColumns>& csv)
{
    std::vector<FileOutcome> outcomes
        = options.tables ? AnalyseTable(options, path) : std::vector<FileOutcome>{AnalyseFile(options, path)};
    std::vector<AnalysedSeries> analysed;
    analysed.reserve(outcomes.size());
    for (FileOutcome& outcome : outcomes) {
        std::string text;
        if (csv)
            text = CsvRow(outcome, *csv);
        else if (outcome.analysis || outcome.methodNotRun)
            text = PrintedReport(FileReport(outcome));
        analysed.push_back({std::move(outcome), std::move(text)});
    }
    return analysed;
}

// Files are analysed on options.jobs threads (one per core by default), and their output
// is written in the order of the arguments, each file's as soon as it and every earlier
// one are done: the same bytes as one file after the other. The output is flushed after
// each file with one thread, and with several whenever the next file is not done yet,
// so that a long batch shows its progress without a write per file. The output text is
// made on the worker threads, so that this thread, which every file passes through,
// only writes it. Graphs are written here, in order, so that they get the names one
// after the other gives them.
int analyseAll(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    std::optional<ReportWriter> report;
    std::optional<CsvWriter> csv;
    std::optional<CsvColumns> columns;
    if (options.format == OutputFormat::Csv) {
        columns = CsvColumns{options.thresholdTicked, options.cosinor};
        csv.emplace(out, *columns);
    } else {
        report.emplace(out);
    }
    std::vector<CosinorCoefficients> subjects;
    std::size_t seriesCount = 0; // files, or the series of the tables

    int status = ExitAnalysed;
    SvgNames svgNames;
    const unsigned jobs = JobCount(options);
    const auto write = [&](std::size_t, const std::vector<AnalysedSeries>& analysed) {
        seriesCount += analysed.size();
        for (const auto& [outcome, text] : analysed) {
            for (const std::string& warning : outcome.warnings)
                diagnose(err, outcome, "warning: " + warning);
            if (outcome.error) {
                diagnose(err, outcome, *outcome.error);
                status = ExitFileFailed;
            }
            if (csv)
                csv->writeRow(text);
            else if (outcome.analysis || outcome.methodNotRun)
                report->writePrinted(text);
            if (outcome.cosinor && outcome.cosinor->determined())
                subjects.push_back(outcome.cosinor->coefficients);
        }
        if (jobs == 1)
            out.flush();
        for (const auto& [outcome, text] : analysed)
            if (outcome.analysis && options.svgDir && !writeGraph(*options.svgDir, outcome, svgNames, err))
                status = ExitFileFailed;
    };
    OrderedParallel<std::vector<AnalysedSeries>>(
        options.files.size(), jobs,
        [&](std::size_t index) { return analyseOne(options, options.files[index], columns); }, write,
        [&] { out.flush(); });
    if (options.population
        && writePopulation(options, subjects, seriesCount, report, csv, err) != ExitAnalysed)
        status = ExitFileFailed;
    return status;
}

} // namespace

int RunCli(const std::vector<std::string>& arguments, std::string_view version, std::ostream& out,
           std::ostream& err)
{
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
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
        status = analyseAll(parsed.options, out, err);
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
