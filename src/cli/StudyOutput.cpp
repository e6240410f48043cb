#include "cli/StudyOutput.h"

#include "analysis/Cosinor.h"
#include "analysis/PopulationComparison.h"
#include "cli/StudyGroups.h"
#include "cli/SvgFile.h"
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

std::vector<SummaryRow> groupRows(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                                  double period)
{
    std::vector<SummaryRow> rows;
    const std::vector<CosinorFit> fits = PoolFits(subjects, pools, period);
    for (std::size_t v = 0; v < pools.variables.size(); ++v) {
        const std::string name = pools.variableName(v);
        for (std::size_t g = 0; g < pools.groups.size(); ++g)
            rows.push_back({GroupLabel(pools.groups[g]),
                            name.empty() ? "Population mean" : "Population mean of " + name,
                            fits[pools.index(v, g)]});
    }
    return rows;
}

// With two groups or more, each variable's groups compared.
std::vector<GroupComparison> compare(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                                     double period)
{
    std::vector<GroupComparison> comparisons;
    if (pools.groups.size() < 2)
        return comparisons;
    std::vector<std::vector<CosinorCoefficients>> members(pools.size());
    for (const StudySubject& s : subjects)
        if (const auto pool = pools.poolOf({s.group, s.variable}); pool && s.fit.determined())
            members[*pool].push_back(s.fit.coefficients);
    for (std::size_t v = 0; v < pools.variables.size(); ++v) {
        const auto first = members.begin() + static_cast<std::ptrdiff_t>(pools.index(v, 0));
        const std::vector<std::vector<CosinorCoefficients>> groups(
            first, first + static_cast<std::ptrdiff_t>(pools.groups.size()));
        comparisons.push_back(
            {pools.variableName(v), pools.groups, ComparePopulationCosinors(groups, period)});
    }
    return comparisons;
}

struct StudyFigure
{
    std::string file; // in the svg folder
    std::string caption;
    std::string svg;
};

// The figures of the whole study, a set per variable; a set that cannot be drawn (of a
// study of several series) and a figure that cannot are named in notes, a line each.
std::vector<StudyFigure> studyFigures(const CliOptions& options, const std::vector<StudySubject>& subjects,
                                      const PopulationPools& pools, std::vector<std::string>& notes)
{
    struct Kind
    {
        const char* file;
        const char* caption;
        FigureKind kind;
    };
    static constexpr Kind Kinds[]{
        {"profiles",
         "Profiles by group: hourly means \xC2\xB1 SE across subjects, with each group's population-mean "
         "cosinor and its 95% band",
         FigureKind::Profile},
        {"clock",
         "Cosinor clock: each subject's amplitude and acrophase with its joint 95% confidence region, and "
         "each group's mean",
         FigureKind::Clock},
        {"acrophases", "Acrophases by group with 95% intervals, and each group's population-mean acrophase",
         FigureKind::Acrophases},
    };
    std::vector<StudyFigure> figures;
    const FigureChoice choice{options.figures.size, false, options.periodHours};
    std::vector<std::string> stems; // one per variable, each its own
    const auto seriesOf = [&](std::size_t v) {
        return std::count_if(subjects.begin(), subjects.end(),
                             [&](const StudySubject& s) { return s.variable == pools.variables[v]; });
    };
    bool pooling = false; // a variable of two series or more
    for (std::size_t v = 0; v < pools.variables.size(); ++v)
        pooling = pooling || seriesOf(v) > 1;
    const bool told = subjects.size() > 1 && !options.quiet;
    if (told && !pooling && pools.variables.size() > 1)
        notes.push_back("korvel-cli: warning: the study's figures are not drawn: they pool the series of one "
                        "variable, and each of these "
                        + std::to_string(pools.variables.size())
                        + " variables has one (--pool-columns takes a table's columns as one variable)");
    // A variable of several series none of which has a determined cosinor has no pool:
    // named here, as the figures of the others are drawn without it.
    std::vector<std::string> unpooled;
    for (const StudySubject& s : subjects)
        if (std::find(pools.variables.begin(), pools.variables.end(), s.variable) == pools.variables.end()
            && std::find(unpooled.begin(), unpooled.end(), s.variable) == unpooled.end()
            && std::count_if(subjects.begin(), subjects.end(),
                             [&](const StudySubject& t) { return t.variable == s.variable; })
                > 1)
            unpooled.push_back(s.variable);
    const bool anyPooled = std::any_of(subjects.begin(), subjects.end(), [&](const StudySubject& s) {
        return s.fit.determined() && pools.poolOf({s.group, s.variable});
    });
    if (told && anyPooled)
        for (const std::string& variable : unpooled)
            notes.push_back("korvel-cli: warning: the study figures of "
                            + (variable.empty() ? std::string("the series without a column name") : variable)
                            + " are not drawn: none of its series" + (pools.grouped ? " in a group" : "")
                            + " has a determined cosinor");
    for (std::size_t v = 0; v < pools.variables.size(); ++v) {
        const std::string name = pools.variableName(v);
        std::string stem = name.empty() ? "study" : "study." + FileNamePart(name);
        for (int k = 2; std::find(stems.begin(), stems.end(), stem) != stems.end(); ++k)
            stem = "study." + FileNamePart(name) + "-" + std::to_string(k);
        stems.push_back(stem);
        std::vector<std::string> files;
        for (const Kind& kind : Kinds)
            files.push_back(stem + "." + kind.file + ".svg");
        if (const std::string fault = StudyFigureFault(subjects, pools, v); !fault.empty()) {
            if (told && (seriesOf(v) > 1 || (!pooling && pools.variables.size() == 1)))
                notes.push_back("korvel-cli: warning: " + files[0] + ", " + files[1] + " and " + files[2]
                                + " are not drawn: " + fault);
            continue;
        }
        for (std::size_t k = 0; k < files.size(); ++k) {
            try {
                figures.push_back({files[k], (name.empty() ? std::string() : name + ": ") + Kinds[k].caption,
                                   StudyFigureSvg(subjects, pools, v, Kinds[k].kind, choice)});
            } catch (const std::exception& e) {
                notes.push_back("korvel-cli: warning: " + files[k] + " is not drawn: " + e.what());
            }
        }
    }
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
        subjects[i]->variable = PopulationVariable(options, outcomes[i]);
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
                       const std::vector<std::string>& groupOrder, const std::vector<std::string>& warnings,
                       const std::string& command, std::string_view version, std::ostream& err)
{
    bool ok = true;
    const PopulationPools pools = StudyPools(subjects, RunHasGroups(options), groupOrder);
    std::vector<std::string> notes;
    const std::vector<StudyFigure> figures = studyFigures(options, subjects, pools, notes);
    for (const std::string& note : notes)
        err << note << '\n';
    if (options.svgDir)
        for (const StudyFigure& figure : figures)
            ok = write((std::filesystem::path(*options.svgDir) / figure.file).string(), figure.svg, err)
                && ok;
    const double period = options.periodHours;
    const std::vector<SummaryRow> groups = groupRows(subjects, pools, period);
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
        report.comparisons = compare(subjects, pools, period);
        for (const StudyFigure& figure : figures)
            report.figures.push_back({figure.caption, figure.svg});
        for (const StudySubject& s : subjects)
            report.figures.push_back(
                {"Profile of " + s.name,
                 DrawSeriesFigure(s, FigureKind::Profile, {options.figures.size, false, period}).svg});
        report.warnings = warnings;
        report.warnings.insert(report.warnings.end(), notes.begin(), notes.end());
        ok = write(*options.figures.html, HtmlReportText(report), err) && ok;
    }
    return ok;
}

} // namespace korvel::cli
