// The glue between R and the core: converts arguments and results and calls the same
// functions korvel-cli calls. No figure is computed here.

#include "analysis/Cosinor.h"
#include "analysis/CosinorErrors.h"
#include "analysis/PopulationComparison.h"
#include "analysis/PopulationCosinor.h"
#include "analysis/SeriesComparison.h"
#include "FigureGlue.h"
#include "input/TableOptionTexts.h"
#include "input/TablePreamble.h"
#include "output/CosinorReport.h"
#include "output/CsvWriter.h"
#include "output/FigureDrawing.h"
#include "output/Outcomes.h"
#include "output/ReportWriter.h"
#include "output/SeriesComparisonOutput.h"
#include "output/StudyColumns.h"
#include "output/StudyReport.h"
#include "pipeline/AnalysisOptions.h"
#include "pipeline/FileAnalysis.h"
#include "pipeline/TableAnalysis.h"
#include "state/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <Rcpp.h>
#include <span>
#include <string>
#include <vector>

namespace {

using korvel::ResultCell;
using korvel::ResultColumn;

// NULL in R means "not given" and becomes an empty optional, so it stays distinct from every
// number. An NA is not NULL: it comes through as a NaN and is left to the option checks.
std::optional<double> optionalNumber(const Rcpp::Nullable<double>& number)
{
    if (number.isNull())
        return std::nullopt;
    return Rcpp::as<double>(number.get());
}

// The options as numbers, checked as the command line checks them.
korvel::AnalysisOptions analysisOptions(const Rcpp::List& given, bool timeMarks)
{
    korvel::NumericRequest request;
    request.periodHours = Rcpp::as<double>(given["period"]);
    request.spacingMinutes = Rcpp::as<double>(given["spacing"]);
    request.firstPointHours = Rcpp::as<double>(given["first_point"]);
    request.timeMarks = timeMarks;
    request.average = optionalNumber(given["average"]);
    request.skip = Rcpp::as<double>(given["skip"]);
    request.thresholdPercent = optionalNumber(given["threshold"]);
    korvel::AnalysisOptions options;
    const std::string fault = korvel::OptionsFromNumbers(request, options);
    if (!fault.empty())
        Rcpp::stop(fault);
    // The study analyses (NULL or absent: none), as korvel_file's arguments give them.
    korvel::StudyRequest& study = options.study;
    if (given.containsElementNamed("study")) {
        const Rcpp::List asked = given["study"];
        study.autoPeriod = Rcpp::as<bool>(asked["auto_period"]);
        if (!Rf_isNull(asked["harmonics"]))
            study.harmonics = Rcpp::as<int>(asked["harmonics"]);
        if (!Rf_isNull(asked["components"]))
            study.components = Rcpp::as<std::vector<double>>(asked["components"]);
        study.perCycle = Rcpp::as<bool>(asked["per_cycle"]);
        study.periodogram = Rcpp::as<bool>(asked["periodogram"]);
        if (!Rf_isNull(asked["period_range"])) {
            const auto range = Rcpp::as<std::vector<double>>(asked["period_range"]);
            if (range.size() != 2)
                Rcpp::stop("period_range must be c(min, max)");
            study.range.minHours = range[0];
            study.range.maxHours = range[1];
        }
        study.restActivity = Rcpp::as<bool>(asked["rest_activity"]);
        study.binMinutes = Rcpp::as<double>(asked["bin"]);
        if (const std::string studyFault = korvel::StudyRequestFault(study); !studyFault.empty())
            Rcpp::stop(studyFault);
    }
    options.cosinor = Rcpp::as<bool>(given["cosinor"]) || korvel::StudyNeedsCosinor(study);
    options.drawGraph = given.containsElementNamed("figures") && Rcpp::as<bool>(given["figures"]);
    return options;
}

Rcpp::String textOrNa(const std::optional<std::string>& text)
{
    return text ? Rcpp::String(*text) : Rcpp::String(NA_STRING);
}

SEXP cellValue(const ResultCell& cell, ResultCell::Kind kind)
{
    using Kind = ResultCell::Kind;
    const bool filled = cell.kind != Kind::Empty && cell.kind != Kind::Missing;
    switch (kind) {
    case Kind::Number:
        return Rf_ScalarReal(filled ? cell.number : NA_REAL);
    case Kind::Flag:
        return Rf_ScalarLogical(filled ? static_cast<int>(cell.flag) : NA_LOGICAL);
    default:
        break;
    }
    return Rcpp::CharacterVector::create(
        textOrNa(filled ? std::optional<std::string>(cell.text) : std::nullopt));
}

// A list of length-one columns, typed by column. (Filled through R's own calls: the
// list holds each column as it is made, so nothing else needs protecting.)
Rcpp::List figuresOf(const std::vector<ResultColumn>& columns, const std::vector<ResultCell>& cells)
{
    const auto count = static_cast<R_xlen_t>(columns.size());
    Rcpp::List figures(count);
    Rcpp::CharacterVector names(count);
    for (R_xlen_t i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        SET_VECTOR_ELT(figures, i, cellValue(cells[k], columns[k].kind));
        SET_STRING_ELT(names, i,
                       Rf_mkCharLen(columns[k].name.data(), static_cast<int>(columns[k].name.size())));
    }
    Rf_setAttrib(figures, R_NamesSymbol, names);
    return figures;
}

// What korvel_population needs of a fit: its coefficients, its period, and whether it
// was determined; NULL without a cosinor.
SEXP coefficientsOf(const std::optional<korvel::CosinorFit>& fit, bool series)
{
    if (!fit)
        return R_NilValue;
    // A numeric vector has one element type, so the two flags travel as 1 and 0 beside the
    // coefficients.
    return Rcpp::NumericVector::create(
        Rcpp::Named("mesor") = fit->coefficients.mesor, Rcpp::Named("beta") = fit->coefficients.beta,
        Rcpp::Named("gamma") = fit->coefficients.gamma, Rcpp::Named("period") = fit->periodHours,
        Rcpp::Named("determined") = fit->determined() ? 1.0 : 0.0,
        Rcpp::Named("series") = series ? 1.0 : 0.0);
}

// One row of figures, the report as korvel-cli prints it (NA when not analysed), the
// warnings, the error and the cosinor's coefficients.
Rcpp::List resultList(Rcpp::List figures, const std::optional<std::string>& report,
                      const std::vector<std::string>& warnings, const std::optional<std::string>& error,
                      const std::optional<korvel::CosinorFit>& fit, bool series = false)
{
    // The entry points that return an analysis share these five names, so R code can read their
    // results alike. Coefficients that are NULL still keep their place in the list.
    return Rcpp::List::create(Rcpp::Named("figures") = figures,
                              Rcpp::Named("report") = Rcpp::CharacterVector::create(textOrNa(report)),
                              Rcpp::Named("warnings") = Rcpp::wrap(warnings),
                              Rcpp::Named("error") = Rcpp::CharacterVector::create(textOrNa(error)),
                              Rcpp::Named("coefficients") = coefficientsOf(fit, series));
}

Rcpp::List toList(const korvel::FileOutcome& outcome, const korvel::AnalysisOptions& options)
{
    // A table's series has its clock, missing and group figures too.
    korvel::CsvColumns columns = korvel::ColumnsFor(options);
    columns.table = !outcome.parameters.clock.empty();
    const std::vector<ResultColumn> names = korvel::ResultColumns(columns);
    std::optional<std::string> report;
    if (outcome.analysis || outcome.methodNotRun)
        report = korvel::PrintedReport(korvel::FileReport(outcome));
    Rcpp::List result
        = resultList(figuresOf(names, korvel::ResultCells(outcome, columns)), report, outcome.warnings,
                     outcome.error, outcome.cosinor, !outcome.parameters.series.empty());
    // The rows of its components and cycles, which korvel-cli writes after the file's.
    const auto rows = korvel::StudyRows(outcome, columns);
    Rcpp::List extra(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        extra[i] = figuresOf(names, rows[i]);
    result["rows"] = extra;
    result["path"] = outcome.path;
    result["series"] = outcome.parameters.series;
    return result;
}

// The span is a view into R's memory, not a copy, so the vector must outlive each use of it. A
// vector of length zero gives an empty span.
std::span<const double> spanOf(const Rcpp::NumericVector& numbers)
{
    return {numbers.begin(), static_cast<std::size_t>(numbers.size())};
}

// Whatever is neither a number nor a flag is called text, the same split as in cellValue, so the
// kinds announced match the types delivered.
Rcpp::CharacterVector kindsOf(const std::vector<ResultColumn>& columns)
{
    using Kind = ResultCell::Kind;
    Rcpp::CharacterVector kinds(columns.size());
    Rcpp::CharacterVector names(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        kinds[i] = columns[i].kind == Kind::Number ? "number"
            : columns[i].kind == Kind::Flag        ? "flag"
                                                   : "text";
        names[i] = std::string(columns[i].name);
    }
    kinds.names() = names;
    return kinds;
}

// The table reader's options as the arguments give them; NULL leaves one unset.
korvel::TableOptions tableOptions(const Rcpp::List& given)
{
    korvel::TableOptions table;
    const Rcpp::Nullable<std::string> delimiter = given["delimiter"];
    if (delimiter.isNotNull()) {
        const std::string text = Rcpp::as<std::string>(delimiter.get());
        table.delimiter = korvel::DelimiterFromText(text);
        if (!table.delimiter)
            Rcpp::stop("delimiter must be ',', ';' or tab, not " + text);
    }
    table.decimalComma = Rcpp::as<bool>(given["decimal_comma"]);
    table.header = Rcpp::as<bool>(given["header"]);
    const Rcpp::Nullable<std::string> timeColumn = given["time_column"];
    if (timeColumn.isNotNull())
        table.timeColumn = Rcpp::as<std::string>(timeColumn.get());
    const Rcpp::Nullable<std::string> dateColumn = given["date_column"];
    if (dateColumn.isNotNull())
        table.dateColumn = Rcpp::as<std::string>(dateColumn.get());
    const Rcpp::Nullable<Rcpp::CharacterVector> valueColumns = given["value_columns"];
    if (valueColumns.isNotNull())
        table.valueColumns = Rcpp::as<std::vector<std::string>>(valueColumns.get());
    const Rcpp::Nullable<std::string> dateOrder = given["date_order"];
    if (dateOrder.isNotNull()) {
        const std::string text = Rcpp::as<std::string>(dateOrder.get());
        const auto order = korvel::DateOrderFromText(text);
        if (!order)
            Rcpp::stop("date_order must be dmy or mdy, not " + text);
        table.dateOrder = *order;
    }
    const Rcpp::Nullable<std::string> timeZone = given["timezone"];
    if (timeZone.isNotNull())
        table.timeZone = Rcpp::as<std::string>(timeZone.get());
    const Rcpp::Nullable<std::string> clock = given["clock"];
    if (clock.isNotNull()) {
        const std::string text = Rcpp::as<std::string>(clock.get());
        const auto parsed = korvel::ClockFromText(text);
        if (!parsed)
            Rcpp::stop("clock must be local or elapsed, not " + text);
        table.clock = *parsed;
    }
    const Rcpp::Nullable<std::string> subjectColumn = given["subject_column"];
    if (subjectColumn.isNotNull())
        table.subjectColumn = Rcpp::as<std::string>(subjectColumn.get());
    const Rcpp::Nullable<std::string> groupColumn = given["group_column"];
    if (groupColumn.isNotNull())
        table.groupColumn = Rcpp::as<std::string>(groupColumn.get());
    if (!table.groupColumn.empty() && table.subjectColumn.empty())
        Rcpp::stop("group_column needs subject_column");
    const Rcpp::Nullable<std::string> device = given["device"];
    if (device.isNotNull()) {
        const std::string text = Rcpp::as<std::string>(device.get());
        const auto named = korvel::DeviceFromText(text);
        if (!named)
            Rcpp::stop("device must be one of " + korvel::DeviceNames() + ", not " + text);
        table.device = *named;
    }
    const Rcpp::Nullable<double> skipLines = given["skip_lines"];
    if (skipLines.isNotNull()) {
        const double lines = Rcpp::as<double>(skipLines.get());
        if (!(lines >= 0) || lines != std::floor(lines))
            Rcpp::stop("skip_lines must be a whole number, 0 or more");
        table.skipLines = static_cast<long>(lines);
    }
    const Rcpp::Nullable<Rcpp::CharacterVector> maskColumns = given["mask_column"];
    if (maskColumns.isNotNull())
        table.maskColumns = Rcpp::as<std::vector<std::string>>(maskColumns.get());
    if (const std::string fault = korvel::TableOptionsFault(table); !fault.empty())
        Rcpp::stop(fault);
    return table;
}

// What korvel_figure draws of each outcome (figures = TRUE); else NULL for each.
Rcpp::List withHeld(const korvel::AnalysisOptions& options, bool isTable, const std::string& path,
                    const std::vector<korvel::FileOutcome>& outcomes)
{
    if (!options.drawGraph)
        return Rcpp::List(outcomes.size()); // NULL each
    return korvel::r::HeldFigures(options, isTable, path, outcomes);
}

} // namespace

// One list per series of the table (or one with the error of a refused table). name: what
// the reports call the table (a data frame's, read from a file of its own); empty: path.
// [[Rcpp::export(.korvel_table)]]
Rcpp::List korvelTable(std::string path, Rcpp::List options, Rcpp::List table, std::string name)
{
    korvel::AnalysisOptions analysis = analysisOptions(options, false);
    analysis.cosinor = true; // a table always has its cosinor
    analysis.table = tableOptions(table);
    std::vector<korvel::FileOutcome> outcomes = korvel::AnalyseTable(analysis, path);
    if (!name.empty())
        for (korvel::FileOutcome& outcome : outcomes)
            korvel::RenameOutcome(outcome, name);
    const Rcpp::List held = withHeld(analysis, true, path, outcomes);
    Rcpp::List series(outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        Rcpp::List one = toList(outcomes[i], analysis);
        one["held"] = SEXP(held[i]);
        one["name"] = outcomes[i].parameters.series;
        std::vector<std::string> columnWarnings; // named COLUMN: as korvel-cli names them
        for (const korvel::ColumnWarning& warning : outcomes[i].columnWarnings)
            columnWarnings.push_back(warning.column + ": " + warning.text);
        one["column_warnings"] = Rcpp::wrap(columnWarnings);
        series[i] = one;
    }
    return series;
}

// [[Rcpp::export(.korvel_values)]]
Rcpp::List korvelValues(Rcpp::NumericVector values, Rcpp::Nullable<Rcpp::NumericVector> times,
                        Rcpp::List options, std::string name)
{
    const korvel::AnalysisOptions analysis = analysisOptions(options, times.isNotNull());
    Rcpp::NumericVector marks;
    if (times.isNotNull())
        marks = Rcpp::NumericVector(times.get());
    const korvel::FileOutcome outcome
        = korvel::AnalyseValues(analysis, spanOf(values), spanOf(marks), name, korvel::RecordingSource::R);
    Rcpp::List one = toList(outcome, analysis);
    one["held"] = SEXP(withHeld(analysis, false, name, {outcome})[0]);
    return one;
}

// [[Rcpp::export(.korvel_file)]]
Rcpp::List korvelFile(std::string path, bool times, Rcpp::List options)
{
    const korvel::AnalysisOptions analysis = analysisOptions(options, times);
    const korvel::FileOutcome outcome = korvel::AnalyseFile(analysis, path);
    Rcpp::List one = toList(outcome, analysis);
    one["held"] = SEXP(withHeld(analysis, false, path, {outcome})[0]);
    return one;
}

// The SE of beta and gamma from the pairs the fit kept (neither time nor value NA).
std::optional<korvel::CoefficientErrors> presentErrors(const Rcpp::NumericVector& times,
                                                       const Rcpp::NumericVector& values,
                                                       const korvel::CosinorFit& fit)
{
    std::vector<double> hours, kept;
    for (R_xlen_t i = 0; i < times.size(); ++i)
        if (!std::isnan(times[i]) && !std::isnan(values[i])) {
            hours.push_back(times[i]);
            kept.push_back(values[i]);
        }
    return korvel::SingleCosinorErrors(hours, kept, fit);
}

// The row korvel_cosinor returns, made here rather than by data frame functions in R,
// which took ten times the fit's own time at a few dozen values: the figures and the
// pairs left out as a one-row data frame, with the report and the coefficients (a
// one-row data frame as korvel_population takes it) as attributes; and the warnings.
// [[Rcpp::export(.korvel_cosinor, rng = false)]]
Rcpp::List korvelCosinor(Rcpp::NumericVector times, Rcpp::NumericVector values, double period)
{
    if (times.size() != values.size())
        Rcpp::stop(std::to_string(times.size()) + " times for " + std::to_string(values.size()) + " values");
    korvel::AnalysisOptions unused;
    if (const std::string fault = korvel::SetNumericOption(unused, "period", period); !fault.empty())
        Rcpp::stop(fault);
    // NA and NaN are both NaN here: the pairs that hold one are left out and counted.
    // Without a missing pair (the usual case) the errors come from the fit's own sums: one
    // pass over the values.
    const auto missing = [](double x) { return std::isnan(x); };
    const bool complete = std::none_of(times.begin(), times.end(), missing)
        && std::none_of(values.begin(), values.end(), missing);
    korvel::CosinorFitAndSums fitted;
    if (complete)
        fitted = korvel::FitCosinorKeepingSums(spanOf(times), spanOf(values), period);
    else
        fitted.fit = korvel::FitCosinorLeavingOutMissing(spanOf(times), spanOf(values), period);
    const korvel::CosinorFit& fit = fitted.fit;
    std::vector<std::string> warnings;
    if (fit.missing > 0)
        warnings.push_back(std::to_string(fit.missing)
                           + (fit.missing == 1 ? " pair with a missing time or value (NA) left out"
                                               : " pairs with a missing time or value (NA) left out"));
    if (!fit.determined())
        warnings.push_back("cosinor undetermined: " + fit.undeterminedReason);

    std::vector<ResultColumn> columns = korvel::CosinorColumns();
    std::vector<ResultCell> cells = korvel::CosinorCells(
        fit, complete ? korvel::MomentCosinorErrors(fitted.sums, fit) : presentErrors(times, values, fit));
    columns.push_back({"missing", ResultCell::Kind::Number});
    cells.push_back({ResultCell::Kind::Number, static_cast<double>(fit.missing), {}, false});
    Rcpp::List row = figuresOf(columns, cells);
    row.attr("row.names") = Rcpp::IntegerVector::create(1);
    row.attr("report") = Rcpp::CharacterVector::create(
        korvel::PrintedReport(korvel::CosinorBlock(fit, korvel::CosinorKind::OneSeries)));
    Rcpp::List coefficients = Rcpp::List::create(
        Rcpp::Named("mesor") = fit.coefficients.mesor, Rcpp::Named("beta") = fit.coefficients.beta,
        Rcpp::Named("gamma") = fit.coefficients.gamma, Rcpp::Named("period") = fit.periodHours,
        Rcpp::Named("determined") = fit.determined(), Rcpp::Named("series") = false);
    coefficients.attr("row.names") = Rcpp::IntegerVector::create(NA_INTEGER, -1);
    coefficients.attr("class") = "data.frame";
    row.attr("cosinor") = coefficients;
    row.attr("class") = "data.frame";
    return Rcpp::List::create(Rcpp::Named("row") = row, Rcpp::Named("warnings") = Rcpp::wrap(warnings));
}

// As korvel-cli --population: the determined fits make the population.
// [[Rcpp::export(.korvel_population)]]
Rcpp::List korvelPopulation(Rcpp::NumericVector mesor, Rcpp::NumericVector beta, Rcpp::NumericVector gamma,
                            Rcpp::NumericVector period, Rcpp::LogicalVector determined, bool series)
{
    // A file that failed has no cosinor (its period is NA) and is left out, as korvel-cli
    // leaves it out, but counted among the fits given.
    std::vector<korvel::CosinorCoefficients> subjects;
    std::optional<double> periodHours;
    for (R_xlen_t i = 0; i < mesor.size(); ++i) {
        if (Rcpp::NumericVector::is_na(period[i]))
            continue;
        if (periodHours && *periodHours != period[i])
            Rcpp::stop("the fits have different periods: " + korvel::RoundTripText(*periodHours) + " and "
                       + korvel::RoundTripText(period[i]) + " h");
        periodHours = period[i];
        if (determined[i] == TRUE)
            subjects.push_back({mesor[i], beta[i], gamma[i]});
    }
    const korvel::CosinorFit population = korvel::FitPopulationCosinor(subjects, periodHours.value_or(0));
    if (!population.determined())
        Rcpp::stop("population cosinor undetermined: " + population.undeterminedReason + " ("
                   + std::to_string(subjects.size()) + " of " + std::to_string(mesor.size())
                   + " fits with a determined cosinor)");
    // Of a table's series, the row korvel-cli --table writes: with the table's columns, empty.
    const korvel::CsvColumns columns{.cosinor = true, .table = series};
    return resultList(
        figuresOf(korvel::ResultColumns(columns), korvel::PopulationCells(population, columns)),
        korvel::PrintedReport(korvel::CosinorBlock(
            population, series ? korvel::CosinorKind::PopulationOfSeries : korvel::CosinorKind::Population)),
        {}, std::nullopt, population);
}

// [[Rcpp::export(.korvel_columns)]]
Rcpp::CharacterVector korvelColumns(Rcpp::List options, bool table, bool groups)
{
    korvel::CsvColumns columns = korvel::ColumnsFor(analysisOptions(options, false), groups);
    columns.table = table;
    return kindsOf(korvel::ResultColumns(columns));
}

// The groups of subjects named by path and series, from a map of names to groups (as
// --groups FILE names them); "" for a subject not named.
// [[Rcpp::export(.korvel_group_of)]]
Rcpp::CharacterVector korvelGroupOf(std::vector<std::string> names, std::vector<std::string> groups,
                                    std::vector<std::string> paths, std::vector<std::string> series)
{
    std::map<std::string, std::string> groupOf;
    for (std::size_t i = 0; i < names.size(); ++i)
        groupOf[names[i]] = groups[i];
    Rcpp::CharacterVector found(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        found[i] = korvel::GroupOfSeries(groupOf, paths[i], series[i]);
    return found;
}

// As korvel-cli --groups: each subject's group (by its index in order), the determined
// fits of each group make its population; the comparison's figures, the populations'
// rows and the report.
// [[Rcpp::export(.korvel_compare_groups)]]
Rcpp::List korvelCompareGroups(std::vector<std::string> order, Rcpp::IntegerVector group,
                               Rcpp::NumericVector mesor, Rcpp::NumericVector beta, Rcpp::NumericVector gamma,
                               Rcpp::NumericVector period, Rcpp::LogicalVector determined)
{
    std::vector<std::vector<korvel::CosinorCoefficients>> members(order.size());
    std::optional<double> periodHours;
    for (R_xlen_t i = 0; i < mesor.size(); ++i) {
        if (Rcpp::NumericVector::is_na(period[i]) || group[i] == NA_INTEGER)
            continue;
        if (periodHours && *periodHours != period[i])
            Rcpp::stop("the fits have different periods: " + korvel::RoundTripText(*periodHours) + " and "
                       + korvel::RoundTripText(period[i]) + " h");
        periodHours = period[i];
        if (determined[i] == TRUE)
            members[static_cast<std::size_t>(group[i] - 1)].push_back({mesor[i], beta[i], gamma[i]});
    }
    korvel::CsvColumns columns{false, true};
    columns.groups = true;
    const std::vector<ResultColumn> names = korvel::ResultColumns(columns);
    std::string report;
    std::vector<std::string> warnings;
    Rcpp::List populations(order.size());
    for (std::size_t g = 0; g < order.size(); ++g) {
        const korvel::CosinorFit population
            = korvel::FitPopulationCosinor(members[g], periodHours.value_or(0));
        const auto errors = korvel::PopulationCosinorErrors(members[g]);
        populations[g] = figuresOf(names, korvel::PopulationCells(population, columns, order[g], errors));
        if (population.determined())
            korvel::AppendPrintedReport(
                report,
                "Group " + order[g] + ": " + korvel::CosinorBlock(population, korvel::CosinorKind::Population)
                    + korvel::PopulationErrorsLine(population, errors));
        else
            warnings.push_back("group " + order[g]
                               + ": population cosinor undetermined: " + population.undeterminedReason);
    }
    const korvel::PopulationComparison comparison
        = korvel::ComparePopulationCosinors(members, periodHours.value_or(0));
    if (comparison.determined())
        korvel::AppendPrintedReport(report, korvel::ComparisonBlock(comparison, order));
    else
        warnings.push_back("groups compared: undetermined: " + comparison.undeterminedReason);
    Rcpp::List result = resultList(figuresOf(names, korvel::ComparisonCells(comparison, columns)), report,
                                   warnings, std::nullopt, std::nullopt);
    result["rows"] = populations;
    return result;
}

// [[Rcpp::export(.korvel_compare_series)]]
Rcpp::List korvelCompareSeries(Rcpp::NumericVector t1, Rcpp::NumericVector y1, Rcpp::NumericVector t2,
                               Rcpp::NumericVector y2, double period, std::string first, std::string second)
{
    korvel::AnalysisOptions unused;
    if (const std::string fault = korvel::SetNumericOption(unused, "period", period); !fault.empty())
        Rcpp::stop(fault);
    if (t1.size() != y1.size() || t2.size() != y2.size())
        Rcpp::stop("each series needs one time for each value");
    const korvel::SeriesComparison comparison
        = korvel::CompareSeriesCosinors(spanOf(t1), spanOf(y1), spanOf(t2), spanOf(y2), period);
    std::vector<std::string> warnings;
    if (!comparison.determined())
        warnings.push_back("comparison undetermined: " + comparison.undeterminedReason);
    return resultList(figuresOf(korvel::SeriesComparisonColumns(),
                                korvel::SeriesComparisonCells(comparison, first, second)),
                      korvel::PrintedReport(korvel::SeriesComparisonBlock(comparison, first, second)),
                      warnings, std::nullopt, std::nullopt);
}

// The shortest text that reads back to each double, as korvel-cli writes numbers: lets
// the tests compare figures with the command line's to the last bit.
// [[Rcpp::export(.korvel_number_text)]]
Rcpp::CharacterVector korvelNumberText(Rcpp::NumericVector numbers)
{
    // The test below is true for NaN as well as NA, so both become NA_character_ and only other
    // values are written as text.
    Rcpp::CharacterVector texts(numbers.size());
    for (R_xlen_t i = 0; i < numbers.size(); ++i)
        texts[i] = Rcpp::NumericVector::is_na(numbers[i]) ? Rcpp::String(NA_STRING)
                                                          : Rcpp::String(korvel::RoundTripText(numbers[i]));
    return texts;
}
