#include "cli/CliRun.h"

#include "analysis/PopulationCosinor.h"
#include "cli/CliOptions.h"
#include "cli/CosinorReport.h"
#include "cli/CsvWriter.h"
#include "cli/FileAnalysis.h"
#include "cli/OrderedParallel.h"
#include "cli/ReportWriter.h"
#include "cli/StandardInput.h"
#include "cli/SvgFile.h"
#include "state/TextLines.h"
#include "state/TypedNumber.h"

#include <optional>
#include <string>
#include <vector>

namespace korvel::cli {

namespace {

// One diagnostic line about a file: its name, then the text. A name or text holding a
// line break still gives one line.
void diagnose(std::ostream& err, const std::string& path, const std::string& text)
{
    err << BlankLineBreaks(DisplayName(path) + ": " + text) << '\n';
}

// Writes the graph under a name no earlier graph of the run has; false on failure.
bool writeGraph(const std::string& dir, const FileOutcome& outcome, SvgNames& names, std::ostream& err)
{
    const std::string svgPath = names.choose(dir, outcome.path);
    const std::string natural = SvgPath(dir, outcome.path);
    if (svgPath != natural)
        diagnose(err, outcome.path,
                 "warning: the graph is written as " + svgPath + "; " + natural
                     + " holds the graph of an earlier file");
    if (const auto failure = WriteSvgFile(svgPath, outcome.svg)) {
        diagnose(err, outcome.path, *failure);
        return false;
    }
    names.markWritten(svgPath);
    return true;
}

// The report of one file: the method's, then with --cosinor the cosinor's block after an
// empty line.
std::string fileReport(const FileOutcome& outcome)
{
    std::string text = outcome.analysis->report;
    if (outcome.cosinor)
        text += "\n\n" + CosinorBlock(*outcome.cosinor, CosinorKind::OneSeries);
    return text;
}

// The population-mean cosinor of the files whose own cosinor was determined; written
// last. Undetermined, it is only explained on err, and the run fails.
int writePopulation(const CliOptions& options, const std::vector<CosinorCoefficients>& subjects,
                    std::optional<ReportWriter>& report, std::optional<CsvWriter>& csv, std::ostream& err)
{
    const CosinorFit population = FitPopulationCosinor(subjects, ParseTypedNumber(options.periodText));
    if (!population.determined()) {
        err << "korvel-cli: population cosinor undetermined: " << population.undeterminedReason << " ("
            << subjects.size() << " of " << options.files.size() << " files with a determined cosinor)\n";
        return ExitFileFailed;
    }
    if (csv)
        csv->writePopulation(population);
    else
        report->write(CosinorBlock(population, CosinorKind::Population));
    return ExitAnalysed;
}

// Files are analysed on options.jobs threads (one per core by default), and their output
// is written in the order of the arguments, each file's as soon as it and every earlier
// one are done: the same bytes as one file after the other. The output is flushed after
// each file with one thread, and with several whenever the next file is not done yet,
// so that a long batch shows its progress without a write per file. Graphs are written
// here too, in order, so that they get the names one after the other gives them.
int analyseAll(const CliOptions& options, std::ostream& out, std::ostream& err)
{
    std::optional<ReportWriter> report;
    std::optional<CsvWriter> csv;
    if (options.format == OutputFormat::Csv)
        csv.emplace(out, CsvColumns{options.thresholdTicked, options.cosinor});
    else
        report.emplace(out);
    std::vector<CosinorCoefficients> subjects;

    int status = ExitAnalysed;
    SvgNames svgNames;
    const unsigned jobs = JobCount(options);
    const auto write = [&](std::size_t index, const FileOutcome& outcome) {
        const std::string& path = options.files[index];
        for (const std::string& warning : outcome.warnings)
            diagnose(err, path, "warning: " + warning);
        if (outcome.error) {
            diagnose(err, path, *outcome.error);
            status = ExitFileFailed;
        }
        if (csv)
            csv->write(outcome);
        else if (outcome.analysis)
            report->write(fileReport(outcome));
        if (outcome.cosinor && outcome.cosinor->determined())
            subjects.push_back(outcome.cosinor->coefficients);
        if (jobs == 1)
            out.flush();
        if (outcome.analysis && options.svgDir && !writeGraph(*options.svgDir, outcome, svgNames, err))
            status = ExitFileFailed;
    };
    OrderedParallel<FileOutcome>(
        options.files.size(), jobs,
        [&](std::size_t index) { return AnalyseFile(options, options.files[index]); }, write,
        [&] { out.flush(); });
    if (options.population && writePopulation(options, subjects, report, csv, err) != ExitAnalysed)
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
