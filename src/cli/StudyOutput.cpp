#include "cli/StudyOutput.h"

#include "analysis/Cosinor.h"
#include "analysis/PopulationComparison.h"
#include "output/AtomicFile.h"
#include "output/FigureDrawing.h"
#include "output/HtmlReport.h"
#include "output/SummaryTable.h"
#include "pipeline/StandardInput.h"

#include <exception>
#include <filesystem>

namespace korvel::cli {

namespace {

bool write(const std::string& path, const std::string& bytes, std::ostream& err)
{
    if (const auto failure = WriteFileAtomically(path, bytes)) {
        err << "korvel-cli: " << *failure << '\n';
        return false;
    }
    return true;
}

std::vector<SummaryRow> seriesRows(const std::vector<StudySubject>& subjects)
{
    std::vector<SummaryRow> rows;
    for (const StudySubject& s : subjects)
        rows.push_back({s.group, s.name, s.fit});
    return rows;
}

std::vector<SummaryRow> groupRows(const std::vector<StudySubject>& subjects, double period)
{
    std::vector<SummaryRow> rows;
    const std::vector<std::string> order = GroupOrder(subjects);
    const std::vector<CosinorFit> fits = GroupFits(subjects, period);
    for (std::size_t g = 0; g < order.size(); ++g)
        rows.push_back({order[g].empty() ? "All" : order[g], "Population mean", fits[g]});
    return rows;
}

std::optional<PopulationComparison> compare(const std::vector<StudySubject>& subjects, double period)
{
    const std::vector<std::string> order = GroupOrder(subjects);
    if (order.size() < 2)
        return std::nullopt;
    std::vector<std::vector<CosinorCoefficients>> groups(order.size());
    for (const StudySubject& s : subjects)
        if (s.fit.determined())
            groups[static_cast<std::size_t>(std::find(order.begin(), order.end(), s.group) - order.begin())]
                .push_back(s.fit.coefficients);
    return ComparePopulationCosinors(groups, period);
}

struct StudyFigure
{
    std::string file; // in the svg folder
    std::string caption;
    std::string svg;
};

// The figures of the whole study; one that cannot be drawn is left out and named in err.
std::vector<StudyFigure> studyFigures(const CliOptions& options, const std::vector<StudySubject>& subjects,
                                      std::ostream& err)
{
    std::vector<StudyFigure> figures;
    if (!StudyFigureFault(subjects).empty())
        return figures;
    const FigureChoice choice{options.figures.size, false, options.periodHours};
    const auto add = [&](const char* file, const char* caption, FigureKind kind) {
        try {
            figures.push_back({file, caption, StudyFigureSvg(subjects, kind, choice)});
        } catch (const std::exception& e) {
            err << "korvel-cli: warning: " << file << " is not drawn: " << e.what() << "\n";
        }
    };
    add("study.profiles.svg",
        "Profiles by group: hourly means \xC2\xB1 SE across subjects, with each group's population-mean "
        "cosinor and its 95% band",
        FigureKind::Profile);
    add("study.clock.svg",
        "Cosinor clock: each subject's amplitude and acrophase with its joint 95% confidence region, and "
        "each group's mean",
        FigureKind::Clock);
    add("study.acrophases.svg",
        "Acrophases by group with 95% intervals, and each group's population-mean acrophase",
        FigureKind::Acrophases);
    return figures;
}

} // namespace

std::vector<SeriesFigures> DrawSeriesFigures(const CliOptions& options, const std::string& path,
                                             const std::vector<FileOutcome>& outcomes)
{
    std::vector<SeriesFigures> drawn(outcomes.size());
    const FigureOptions& f = options.figures;
    std::vector<std::optional<StudySubject>> subjects
        = StudySubjectsOf(options, options.tables, path, outcomes);
    const FigureChoice choice{f.size, f.singlePlotted, options.periodHours};
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        SeriesFigures& out = drawn[i];
        if (!subjects[i]) {
            // A series analysed but without the values its figures draw is named, not skipped.
            if (!outcomes[i].error && (outcomes[i].analysis || outcomes[i].cosinor))
                out.notes.push_back("no figure: its values could not be read again");
            continue;
        }
        if (!options.actogramBand.empty() && options.svgDir && f.actogram && subjects[i]->series.band.empty()
            && outcomes[i].parameters.column != options.actogramBand
            && outcomes[i].parameters.series != options.actogramBand)
            out.notes.push_back("no band under the actogram: '" + options.actogramBand
                                + "' is not a value column of this table");
        const auto draw = [&](FigureKind kind, std::string& svg) {
            DrawnFigure figure = DrawSeriesFigure(*subjects[i], kind, choice);
            svg = std::move(figure.svg);
            if (!figure.note.empty())
                out.notes.push_back(std::move(figure.note));
        };
        try {
            if (options.svgDir)
                draw(FigureKind::Profile, out.profile);
            if (options.svgDir && f.actogram)
                draw(FigureKind::Actogram, out.actogram);
            if (options.svgDir && f.periodogram)
                draw(FigureKind::Periodogram, out.periodogram);
        } catch (const std::exception& e) {
            out.notes.push_back(std::string("a figure is not drawn: ") + e.what());
        }
        if (f.study() || options.svgDir)
            out.subject = std::move(subjects[i]);
    }
    return drawn;
}

std::string CommandText(const std::vector<std::string>& arguments)
{
    std::string text = "korvel-cli";
    for (const std::string& a : arguments) {
        text += ' ';
        if (!a.empty()
            && a.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./=:,+@%")
                == std::string::npos) {
            text += a;
        } else {
            text += '\'';
            for (const char c : a)
                text += c == '\'' ? std::string("'\\''") : std::string(1, c);
            text += '\'';
        }
    }
    return text;
}

bool WriteStudyOutputs(const CliOptions& options, const std::vector<StudySubject>& subjects,
                       const std::vector<std::string>& warnings, const std::string& command,
                       std::string_view version, std::ostream& err)
{
    bool ok = true;
    const std::vector<StudyFigure> figures = studyFigures(options, subjects, err);
    if (options.svgDir)
        for (const StudyFigure& figure : figures)
            ok = write((std::filesystem::path(*options.svgDir) / figure.file).string(), figure.svg, err)
                && ok;
    const double period = options.periodHours;
    const std::vector<SummaryRow> groups = groupRows(subjects, period);
    const bool grouped = options.figures.grouped;
    if (options.figures.summary) {
        std::vector<SummaryRow> rows = seriesRows(subjects);
        if (grouped || subjects.size() >= 3)
            rows.insert(rows.end(), groups.begin(), groups.end());
        ok = write(*options.figures.summary, SummaryTableText(rows, *SummaryFormOf(*options.figures.summary)),
                   err)
            && ok;
    }
    if (options.figures.html) {
        HtmlReportInput report;
        report.version = std::string(version);
        report.command = command;
        for (const std::string& file : options.files)
            report.inputs.push_back({file, IsStandardInput(file) ? std::nullopt : DigestFile(file)});
        report.periodHours = period;
        report.phaseSearch = true;
        report.periodogram
            = options.figures.periodogram || options.study.periodogram || options.study.autoPeriod;
        report.multiComponent = options.study.multiComponent();
        report.perCycle = options.study.perCycle;
        report.restActivity = options.study.restActivity;
        report.series = seriesRows(subjects);
        if (grouped || subjects.size() >= 3)
            report.groups = groups;
        report.comparison = compare(subjects, period);
        report.groupNames = GroupOrder(subjects);
        for (const StudyFigure& figure : figures)
            report.figures.push_back({figure.caption, figure.svg});
        for (const StudySubject& s : subjects)
            report.figures.push_back(
                {"Profile of " + s.name,
                 DrawSeriesFigure(s, FigureKind::Profile, {options.figures.size, false, period}).svg});
        report.warnings = warnings;
        ok = write(*options.figures.html, HtmlReportText(report), err) && ok;
    }
    return ok;
}

} // namespace korvel::cli
