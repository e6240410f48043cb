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

StudyGroups GroupsOf(const StudyGroups* file, const std::vector<GroupedSubject>& subjects)
{
    StudyGroups groups = file ? *file : StudyGroups{};
    for (const GroupedSubject& subject : subjects)
        if (std::find(groups.order.begin(), groups.order.end(), subject.group) == groups.order.end())
            groups.order.push_back(subject.group);
    return groups;
}

namespace {

// WriteGroups for the subjects of one variable, named when not the only one.
bool writeGroupsOf(const StudyGroups& groups, const std::vector<const GroupedSubject*>& subjects,
                   const std::string& name, double periodHours, bool ofSeries,
                   std::optional<ReportWriter>& report, const std::optional<CsvColumns>& csv,
                   std::ostream& out, std::ostream& err)
{
    std::vector<std::vector<CosinorCoefficients>> members(groups.order.size());
    for (const GroupedSubject* subject : subjects) {
        const auto at = std::find(groups.order.begin(), groups.order.end(), subject->group);
        if (at != groups.order.end())
            members[static_cast<std::size_t>(at - groups.order.begin())].push_back(subject->coefficients);
    }
    const std::string of = name.empty() ? std::string() : " of " + name;
    bool determined = true;
    for (std::size_t g = 0; g < members.size(); ++g) {
        const CosinorFit population = FitPopulationCosinor(members[g], periodHours);
        const auto errors = PopulationCosinorErrors(members[g]);
        if (!population.determined()) {
            err << "korvel-cli: population cosinor of group " << groups.order[g] << of
                << " undetermined: " << population.undeterminedReason << " (" << members[g].size()
                << (ofSeries ? " series" : " files") << " with a determined cosinor)\n";
            determined = false;
        }
        if (csv)
            out << CsvCellsRow(PopulationCells(population, *csv, groups.order[g], errors, name)) << '\n';
        else if (population.determined())
            report->write("Group " + groups.order[g] + ": "
                          + CosinorBlock(population,
                                         ofSeries ? CosinorKind::PopulationOfSeries : CosinorKind::Population,
                                         name)
                          + PopulationErrorsLine(population, errors));
    }
    if (groups.order.size() < 2)
        return determined;
    const PopulationComparison comparison = ComparePopulationCosinors(members, periodHours);
    if (!comparison.determined()) {
        err << "korvel-cli: groups compared" << of << ": undetermined: " << comparison.undeterminedReason
            << '\n';
        determined = false;
    }
    if (csv)
        out << CsvCellsRow(ComparisonCells(comparison, *csv, name)) << '\n';
    else if (comparison.determined())
        report->write((name.empty() ? std::string() : name + ": ")
                      + ComparisonBlock(comparison, groups.order));
    return determined;
}

} // namespace

bool WriteGroups(const StudyGroups& groups, const std::vector<GroupedSubject>& subjects, double periodHours,
                 bool ofSeries, std::optional<ReportWriter>& report, const std::optional<CsvColumns>& csv,
                 std::ostream& out, std::ostream& err)
{
    std::vector<std::pair<std::string, std::vector<const GroupedSubject*>>> variables;
    for (const GroupedSubject& subject : subjects) {
        auto variable = std::find_if(variables.begin(), variables.end(),
                                     [&](const auto& v) { return v.first == subject.column; });
        if (variable == variables.end())
            variable = variables.insert(variables.end(), {subject.column, {}});
        variable->second.push_back(&subject);
    }
    if (variables.empty())
        variables.push_back({std::string(), {}});
    const bool named = variables.size() > 1;
    bool determined = true;
    for (const auto& [column, members] : variables)
        determined = writeGroupsOf(groups, members, named ? column : std::string(), periodHours, ofSeries,
                                   report, csv, out, err)
            && determined;
    return determined;
}

} // namespace korvel::cli
