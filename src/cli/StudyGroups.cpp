#include "cli/StudyGroups.h"

#include "analysis/CosinorErrors.h"
#include "analysis/PopulationComparison.h"
#include "analysis/PopulationCosinor.h"
#include "output/CosinorReport.h"
#include "output/FigureDrawing.h"
#include "output/StudyColumns.h"
#include "output/StudyReport.h"
#include "pipeline/FileAnalysis.h"

#include <algorithm>
#include <fstream>

namespace korvel::cli {

namespace {

std::string trimmed(std::string text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    text = text.substr(first, last - first + 1);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

} // namespace

StudyGroups ReadStudyGroups(const std::string& path, std::string& fault)
{
    StudyGroups groups;
    std::ifstream in(path);
    if (!in) {
        fault = "--groups " + path + ": cannot be read";
        return groups;
    }
    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (trimmed(line).empty())
            continue;
        const auto comma = line.rfind(',');
        const std::string where = "--groups " + path + ": line " + std::to_string(number) + ": ";
        if (comma == std::string::npos) {
            fault = where + "a series and its group, separated by a comma, are needed";
            return groups;
        }
        const std::string series = trimmed(line.substr(0, comma));
        const std::string group = trimmed(line.substr(comma + 1));
        if (number == 1 && series == "series" && group == "group")
            continue;
        if (series.empty() || group.empty()) {
            fault = where + "the series and the group must not be empty";
            return groups;
        }
        if (!groups.groupOf.emplace(series, group).second) {
            fault = where + "'" + series + "' is named twice";
            return groups;
        }
        if (std::find(groups.order.begin(), groups.order.end(), group) == groups.order.end())
            groups.order.push_back(group);
    }
    return groups;
}

std::string GroupOf(const StudyGroups& groups, const std::string& path, const std::string& series)
{
    return GroupOfSeries(groups.groupOf, path, series);
}

bool RunHasGroups(const CliOptions& options)
{
    return options.groupsFile || (options.tables && !options.table.groupColumn.empty());
}

std::string PopulationVariable(const CliOptions& options, const FileOutcome& outcome)
{
    return options.poolColumns ? std::string() : SeriesVariable(outcome);
}

PopulationPools PoolsOfSubjects(const std::vector<GroupedSubject>& subjects, bool grouped,
                                const std::vector<std::string>& groupOrder)
{
    std::vector<PoolKey> keys;
    for (const GroupedSubject& subject : subjects)
        keys.push_back({subject.group, subject.column});
    return PoolsOf(keys, grouped, groupOrder);
}

std::vector<std::vector<CosinorCoefficients>> PooledCoefficients(const PopulationPools& pools,
                                                                 const std::vector<GroupedSubject>& subjects)
{
    std::vector<std::vector<CosinorCoefficients>> pooled(pools.size());
    for (const GroupedSubject& subject : subjects)
        if (const auto pool = pools.poolOf({subject.group, subject.column}))
            pooled[*pool].push_back(subject.coefficients);
    return pooled;
}

bool WriteGroups(const std::vector<std::string>& groupOrder, const std::vector<GroupedSubject>& subjects,
                 double periodHours, bool ofSeries, std::optional<ReportWriter>& report,
                 const std::optional<CsvColumns>& csv, std::ostream& out, std::ostream& err)
{
    const PopulationPools pools = PoolsOfSubjects(subjects, true, groupOrder);
    const std::vector<std::vector<CosinorCoefficients>> pooled = PooledCoefficients(pools, subjects);
    const std::vector<std::string>& groups = pools.groups;
    bool determined = true;
    for (std::size_t v = 0; v < pools.variables.size(); ++v) {
        const std::string name = pools.variableName(v);
        const std::string of = name.empty() ? std::string() : " of " + name;
        std::vector<std::vector<CosinorCoefficients>> members;
        for (std::size_t g = 0; g < groups.size(); ++g)
            members.push_back(pooled[pools.index(v, g)]);
        for (std::size_t g = 0; g < members.size(); ++g) {
            const CosinorFit population = FitPopulationCosinor(members[g], periodHours);
            const auto errors = PopulationCosinorErrors(members[g]);
            if (!population.determined()) {
                err << "korvel-cli: population cosinor of group " << groups[g] << of
                    << " undetermined: " << population.undeterminedReason << " (" << members[g].size()
                    << (ofSeries ? " series" : " files") << " with a determined cosinor)\n";
                determined = false;
            }
            if (csv)
                out << CsvCellsRow(PopulationCells(population, *csv, groups[g], errors, name)) << '\n';
            else if (population.determined())
                report->write(
                    "Group " + groups[g] + ": "
                    + CosinorBlock(population,
                                   ofSeries ? CosinorKind::PopulationOfSeries : CosinorKind::Population, name)
                    + PopulationErrorsLine(population, errors));
        }
        if (groups.size() < 2)
            continue;
        const PopulationComparison comparison = ComparePopulationCosinors(members, periodHours);
        if (!comparison.determined()) {
            err << "korvel-cli: groups compared" << of << ": undetermined: " << comparison.undeterminedReason
                << '\n';
            determined = false;
        }
        if (csv)
            out << CsvCellsRow(ComparisonCells(comparison, *csv, name)) << '\n';
        else if (comparison.determined())
            report->write((name.empty() ? std::string() : name + ": ") + ComparisonBlock(comparison, groups));
    }
    return determined;
}

} // namespace korvel::cli
