#include "output/FigureDrawing.h"

#include "analysis/Cosinor.h"
#include "pipeline/FigureSeries.h"

#include <algorithm>
#include <stdexcept>

namespace korvel {

namespace {

std::string withoutExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string studyFault(long determined, const std::string& variable)
{
    if (determined >= 2)
        return {};
    return "a study's figures" + (variable.empty() ? std::string() : " of " + variable)
        + " need two series or more with a determined cosinor, not " + std::to_string(determined);
}

} // namespace

std::optional<FigureKind> FigureKindFromText(std::string_view text)
{
    if (text == "profile")
        return FigureKind::Profile;
    if (text == "actogram")
        return FigureKind::Actogram;
    if (text == "periodogram")
        return FigureKind::Periodogram;
    if (text == "clock")
        return FigureKind::Clock;
    if (text == "acrophases")
        return FigureKind::Acrophases;
    return std::nullopt;
}

std::optional<FigureSize> FigureSizeFromText(std::string_view text)
{
    if (text == "column")
        return FigureSize::Column85mm;
    if (text == "page")
        return FigureSize::Page180mm;
    return std::nullopt;
}

std::vector<std::optional<StudySubject>> StudySubjectsOf(const AnalysisOptions& options, bool isTable,
                                                         const std::string& path,
                                                         const std::vector<FileOutcome>& outcomes)
{
    std::vector<std::optional<FigureSeries>> series = FigureSeriesOf(options, isTable, path, outcomes);
    std::vector<std::optional<StudySubject>> subjects(outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        if (!series[i])
            continue;
        const FileOutcome& outcome = outcomes[i];
        const std::string name = BaseName(outcome.path);
        CosinorFit fit = outcome.cosinor
            ? *outcome.cosinor
            : FitCosinorLeavingOutMissing(series[i]->hours, series[i]->values, options.periodHours);
        subjects[i]
            = StudySubject{outcome.parameters.series.empty() ? name : name + ":" + outcome.parameters.series,
                           outcome.group, SeriesVariable(outcome), std::move(*series[i]), std::move(fit)};
        // The figures are titled by the outcome's name, which a caller may have given
        // in place of the file's (a data frame read from a file of its own).
        subjects[i]->series.name = subjects[i]->name;
    }
    return subjects;
}

std::string GroupOfSeries(const std::map<std::string, std::string>& groups, const std::string& path,
                          const std::string& series)
{
    // The most particular name first: a table's series, then its file (whose group its
    // series share), each as given, without its folder and without its extension.
    const std::string base = BaseName(path);
    const std::string stem = withoutExtension(base);
    std::vector<std::string> names;
    if (!series.empty())
        for (const std::string& file : {path, base, stem})
            names.push_back(file + ":" + series);
    for (const std::string& file : {path, base, stem})
        names.push_back(file);
    for (const std::string& name : names)
        if (const auto found = groups.find(name); found != groups.end())
            return found->second;
    return {};
}

DrawnFigure DrawSeriesFigure(const StudySubject& subject, FigureKind kind, const FigureChoice& choice)
{
    const FigureSeries& series = subject.series;
    switch (kind) {
    case FigureKind::Profile:
        return {ProfileSvg(SeriesProfile(series, subject.fit, choice.periodHours, choice.size)), {}};
    case FigureKind::Actogram:
        if (series.wholeRecord && series.epochMinutes > 0)
            return {ActogramSvg(SeriesActogram(series, !choice.singlePlotted, choice.size)), {}};
        return {{}, "no actogram: it needs an evenly spaced date-time table series"};
    case FigureKind::Periodogram: {
        std::string reason;
        if (const auto input = SeriesPeriodogram(series, choice.size, reason))
            return {PeriodogramSvg(*input), {}};
        return {{}, "no periodogram: " + reason};
    }
    case FigureKind::Clock:
    case FigureKind::Acrophases:
        break;
    }
    return {{}, "no figure of one series: clock and acrophases are a study's figures"};
}

std::string StudyFigureFault(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                             std::size_t variable)
{
    const long determined = std::count_if(subjects.begin(), subjects.end(), [&](const StudySubject& s) {
        return s.fit.determined() && s.variable == pools.variables[variable];
    });
    return studyFault(determined, pools.variableName(variable));
}

std::string StudyFigureSvg(const std::vector<StudySubject>& subjects, const PopulationPools& pools,
                           std::size_t variable, FigureKind kind, const FigureChoice& choice)
{
    switch (kind) {
    case FigureKind::Profile:
        return ProfileSvg(GroupProfiles(subjects, pools, variable, choice.periodHours, choice.size));
    case FigureKind::Clock:
        return CosinorClockSvg(StudyClock(subjects, pools, variable, choice.periodHours, choice.size));
    case FigureKind::Acrophases:
        return AcrophaseForestSvg(StudyForest(subjects, pools, variable, choice.periodHours, choice.size));
    case FigureKind::Actogram:
    case FigureKind::Periodogram:
        break;
    }
    throw std::invalid_argument("actograms and periodograms are drawn of one series, not of a study");
}

namespace {

bool anyGroup(const std::vector<StudySubject>& subjects)
{
    return std::any_of(subjects.begin(), subjects.end(),
                       [](const StudySubject& s) { return !s.group.empty(); });
}

// A study as the bindings hand it over: one variable (they pool what they are given), and
// when some series have a group, those given none drawn as a group of their own, labelled
// as the ungrouped are.
std::vector<StudySubject> asOneVariable(std::vector<StudySubject> subjects)
{
    const bool grouped = anyGroup(subjects);
    for (StudySubject& s : subjects) {
        s.variable.clear();
        if (grouped && s.group.empty())
            s.group = GroupLabel({});
    }
    return subjects;
}

} // namespace

std::string StudyFigureFault(const std::vector<StudySubject>& subjects)
{
    return studyFault(std::count_if(subjects.begin(), subjects.end(),
                                    [](const StudySubject& s) { return s.fit.determined(); }),
                      {});
}

std::string StudyFigureSvg(const std::vector<StudySubject>& subjects, FigureKind kind,
                           const FigureChoice& choice)
{
    const std::vector<StudySubject> one = asOneVariable(subjects);
    return StudyFigureSvg(one, StudyPools(one, anyGroup(one)), 0, kind, choice);
}

} // namespace korvel
