#include "cli/StudyOptions.h"

#include "pipeline/StudyRequest.h"
#include "state/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace korvel::cli {

namespace {

std::string inQuotes(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

// Plain decimal numbers separated by commas; none when one is not.
std::optional<std::vector<double>> numberList(std::string_view text)
{
    std::vector<double> numbers;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string item(text.substr(0, comma));
        if (!IsPlainDecimal(item))
            return std::nullopt;
        const double number = ParseTypedNumber(item);
        if (!std::isfinite(number))
            return std::nullopt;
        numbers.push_back(number);
        if (comma == std::string_view::npos)
            return numbers;
        text.remove_prefix(comma + 1);
    }
}

} // namespace

bool IsStudyFlag(std::string_view name)
{
    return name == "--per-cycle" || name == "--periodogram" || name == "--rest-activity";
}

bool IsStudyValueOption(std::string_view name)
{
    return name == "--groups" || name == "--harmonics" || name == "--components" || name == "--period-range"
        || name == "--bin";
}

void ApplyStudyFlag(CliOptions& options, std::string_view name)
{
    StudyRequest& study = options.study;
    if (name == "--per-cycle") {
        study.perCycle = true;
        options.cosinor = true; // each cycle's row holds its cosinor
    } else if (name == "--periodogram") {
        study.periodogram = true;
    } else if (name == "--rest-activity") {
        study.restActivity = true;
    }
}

std::string ApplyStudyOption(CliOptions& options, std::string_view name, const std::string& value)
{
    StudyRequest& study = options.study;
    if (name == "--groups") {
        if (value.empty())
            return "--groups needs a file";
        options.groupsFile = value;
        options.population = true;
        options.cosinor = true;
        return {};
    }
    if (name == "--harmonics") {
        if (value.empty() || value.size() > 2 || value.find_first_not_of("0123456789") != std::string::npos
            || std::stoi(value) < 2)
            return "--harmonics must be a whole number from 2 to 99, not " + inQuotes(value);
        study.harmonics = std::stoi(value);
        options.cosinor = true;
        return {};
    }
    const auto list = numberList(value);
    if (name == "--components") {
        if (!list || std::any_of(list->begin(), list->end(), [](double p) { return !(p > 0); }))
            return "--components must be periods in hours above 0 separated by commas, not "
                + inQuotes(value);
        study.components = *list;
        options.cosinor = true;
        return {};
    }
    if (name == "--period-range") {
        if (!list || list->size() != 2 || !((*list)[0] > 0) || !((*list)[0] < (*list)[1]))
            return "--period-range must be MIN,MAX in hours with 0 < MIN < MAX, not " + inQuotes(value);
        study.range.minHours = (*list)[0];
        study.range.maxHours = (*list)[1];
        return {};
    }
    if (name == "--bin") {
        const auto bins = RestActivityBins();
        if (!list || list->size() != 1 || std::find(bins.begin(), bins.end(), list->front()) == bins.end())
            return "--bin must be minutes that divide 5 hours and a day (1, 2, 3, 4, 5, 6, 10, 12, 15, 20, "
                   "30 or "
                   "60), not "
                + inQuotes(value);
        study.binMinutes = list->front();
        return {};
    }
    return {};
}

std::string CheckStudyOptions(const CliOptions& options)
{
    const StudyRequest& study = options.study;
    if (study.harmonics > 0 && !study.components.empty())
        return "--harmonics and --components cannot be used together";
    if (options.groupsFile && study.autoPeriod)
        return "--period auto cannot be used with --groups: the groups are compared at one period";
    return {};
}

std::string_view StudyUsageText()
{
    return "Study analyses (each adds its lines to the report and its columns to the csv):\n"
           "  --groups FILE     compare groups: FILE is a csv of series and group, one a\n"
           "                    line (a file's name, or FILE:COLUMN for a table's series);\n"
           "                    the population-mean cosinor of each group, and with 2 or\n"
           "                    more the tests that the groups share it; implies --population\n"
           "  --harmonics K     also the cosinor of the period and its K - 1 harmonics\n"
           "  --components P,Q  also the cosinor of the periods P, Q, ... (hours) together\n"
           "  --per-cycle       also the cosinor of each whole cycle alone, and a summary\n"
           "  --periodogram     also the Lomb-Scargle and chi-square periodograms\n"
           "  --period-range MIN,MAX  the periods they try, in hours (default 16,32)\n"
           "  --period auto     fit the cosinor at the Lomb-Scargle peak\n"
           "  --rest-activity   also IS, IV, RA, L5 and M10 of the whole days\n"
           "  --bin MIN         the bins of the rest-activity measures (default 60)\n"
           "\n"
           "korvel-cli compare FILE1 FILE2 compares two series on their observations (two\n"
           "conditions of one subject, or two groups pooled): each FILE a table as --table\n"
           "reads it, its first value column at the table's hours; the two-series cosinor's\n"
           "MESOR, amplitude and acrophase differences (FILE2 minus FILE1) with 95% Wald\n"
           "intervals and p-values; --period H (default 24), --format csv for one row.\n";
}

} // namespace korvel::cli
