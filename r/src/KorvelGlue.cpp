// The glue between R and the core: converts arguments and results and calls the same
// functions korvel-cli calls. No figure is computed here.

#include "output/AnalysisOptions.h"
#include "output/CsvWriter.h"
#include "output/FileAnalysis.h"
#include "output/ReportWriter.h"
#include "state/NumberFormat.h"

#include <optional>
#include <Rcpp.h>
#include <span>
#include <string>

namespace {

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
    return options;
}

SEXP cellValue(const korvel::ResultCell& cell, korvel::ResultCell::Kind kind)
{
    using Kind = korvel::ResultCell::Kind;
    const bool filled = cell.kind != Kind::Empty && cell.kind != Kind::Missing;
    switch (kind) {
    case Kind::Number:
        return Rcpp::NumericVector::create(filled ? cell.number : NA_REAL);
    case Kind::Flag:
        return Rcpp::LogicalVector::create(filled ? static_cast<int>(cell.flag) : NA_LOGICAL);
    default:
        break;
    }
    Rcpp::CharacterVector text(1);
    text[0] = filled ? Rcpp::String(cell.text) : Rcpp::String(NA_STRING);
    return text;
}

// One row of figures (a list of length-one columns, typed by column), the report as
// korvel-cli prints it (NA when not analysed), the warnings and the error.
Rcpp::List toList(const korvel::FileOutcome& outcome, bool thresholdTicked)
{
    const std::vector<korvel::ResultCell> cells
        = korvel::ResultCells(outcome, korvel::CsvColumns{thresholdTicked, false});
    const std::vector<korvel::ResultColumn> columns = korvel::ResultColumns(korvel::CsvColumns{});
    Rcpp::List figures(columns.size());
    Rcpp::CharacterVector names(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        figures[i] = cellValue(cells[i], columns[i].kind);
        names[i] = std::string(columns[i].name);
    }
    figures.names() = names;
    Rcpp::CharacterVector report(1);
    report[0] = outcome.analysis ? Rcpp::String(korvel::PrintedReport(outcome.analysis->report))
                                 : Rcpp::String(NA_STRING);
    Rcpp::CharacterVector error(1);
    error[0] = outcome.error ? Rcpp::String(*outcome.error) : Rcpp::String(NA_STRING);
    return Rcpp::List::create(Rcpp::Named("figures") = figures, Rcpp::Named("report") = report,
                              Rcpp::Named("warnings") = Rcpp::wrap(outcome.warnings),
                              Rcpp::Named("error") = error);
}

std::span<const double> spanOf(const Rcpp::NumericVector& numbers)
{
    return {numbers.begin(), static_cast<std::size_t>(numbers.size())};
}

} // namespace

// [[Rcpp::export(.korvel_values)]]
Rcpp::List korvelValues(Rcpp::NumericVector values, Rcpp::Nullable<Rcpp::NumericVector> times,
                        Rcpp::List options, std::string name)
{
    const korvel::AnalysisOptions analysis = analysisOptions(options, times.isNotNull());
    Rcpp::NumericVector marks;
    if (times.isNotNull())
        marks = Rcpp::NumericVector(times.get());
    return toList(korvel::AnalyseValues(analysis, spanOf(values), spanOf(marks), name),
                  analysis.thresholdTicked);
}

// [[Rcpp::export(.korvel_file)]]
Rcpp::List korvelFile(std::string path, bool times, Rcpp::List options)
{
    const korvel::AnalysisOptions analysis = analysisOptions(options, times);
    return toList(korvel::AnalyseFile(analysis, path), analysis.thresholdTicked);
}

// [[Rcpp::export(.korvel_columns)]]
Rcpp::CharacterVector korvelColumns()
{
    using Kind = korvel::ResultCell::Kind;
    const std::vector<korvel::ResultColumn> columns = korvel::ResultColumns(korvel::CsvColumns{});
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

// The shortest text that reads back to each double, as korvel-cli writes numbers: lets
// the tests compare figures with the command line's to the last bit.
// [[Rcpp::export(.korvel_number_text)]]
Rcpp::CharacterVector korvelNumberText(Rcpp::NumericVector numbers)
{
    Rcpp::CharacterVector texts(numbers.size());
    for (R_xlen_t i = 0; i < numbers.size(); ++i)
        texts[i] = Rcpp::NumericVector::is_na(numbers[i]) ? Rcpp::String(NA_STRING)
                                                          : Rcpp::String(korvel::RoundTripText(numbers[i]));
    return texts;
}
