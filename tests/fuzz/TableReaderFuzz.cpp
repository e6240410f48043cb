// Fuzz target: the table reader and the per-column collector, bytes to the phase
// search's report. Byte 0 picks the options: delimiter (detected, ',', ';', tab),
// decimal comma, header, date order, whether cycles are given (--skip 1) and whether
// column 2 names the subjects; byte 1 picks the period (1, 6 or 24 h), whether column 3
// is a mask and whether the times are London's. The rest is the table.
//
// Invariants: the reading ends in a summary or a DataError with a reason and a line
// that is not negative; rows arrive with finite, strictly increasing elapsed times,
// values finite or missing (NaN); the summary's counts agree with the rows seen; every
// column's cosinor sums are finite; a column the phase search can run on gives a
// finite standardised series and a report without "nan" or "inf", or an AnalysisError
// with a reason; the cosinor from the sums is undetermined with a reason or has finite
// figures, p in [0, 1] and the acrophase within the period. Read in chunks of a few
// dozen bytes on 2 to 7 threads, the table gives the same rows bit for bit, the same
// summary counts and the same refusal as in one pass.

#include "analysis/AnalysisRun.h"
#include "analysis/Cosinor.h"
#include "FuzzSupport.h"
#include "input/TableReader.h"
#include "pipeline/TableSeries.h"
#include "state/Errors.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace korvel;
using namespace korvel::fuzz;

namespace {

// Checks each row as it comes and passes it on to the collector.
class CheckingSink : public TableSink
{
public:
    explicit CheckingSink(TableSeriesCollector& collector)
        : m_collector(collector)
    {
    }
    void begin(const TableLayout& layout) override
    {
        require(!layout.valueCandidates.empty(), "a layout without value columns");
        m_width = layout.valueCandidates.size();
        require(std::isfinite(layout.firstClockHours), "first clock time not finite");
        m_collector.begin(layout);
    }
    void row(double elapsedHours, const double* values) override
    {
        require(std::isfinite(elapsedHours), "elapsed time not finite");
        // On the local clock a change of offset may set the wall clock back (the autumn
        // hour), by at most the widest difference of UTC offsets (-12 h to +14 h); every
        // real time still increases, which the reader checks.
        require(rows == 0 ? elapsedHours == 0 : elapsedHours > m_previous - 26, "elapsed times going back");
        m_previous = elapsedHours;
        for (std::size_t k = 0; k < m_width; ++k)
            require(std::isnan(values[k]) || std::isfinite(values[k]), "value not finite");
        ++rows;
        m_collector.row(elapsedHours, values);
    }
    long rows = 0;

private:
    TableSeriesCollector& m_collector;
    std::size_t m_width = 0;
    double m_previous = 0;
};

// Every row as bytes, and the counts or the refusal of one reading, for comparing two.
class BytesSink : public TableSink
{
public:
    void begin(const TableLayout& layout) override { m_width = layout.valueCandidates.size(); }
    void subject(std::size_t index, const TableLayout& layout) override
    {
        bytes += "subject " + std::to_string(index) + " ";
        bytes.append(reinterpret_cast<const char*>(&layout.firstClockHours), sizeof layout.firstClockHours);
    }
    void row(double elapsedHours, const double* values) override
    {
        bytes.append(reinterpret_cast<const char*>(&elapsedHours), sizeof elapsedHours);
        bytes.append(reinterpret_cast<const char*>(values), m_width * sizeof(double));
    }
    std::string bytes;

private:
    std::size_t m_width = 0;
};

std::string readingOf(const std::string& path, const TableOptions& options)
{
    BytesSink sink;
    std::string out;
    try {
        const TableSummary summary = ReadTable(path, options, sink);
        out = "rows " + std::to_string(summary.rows) + " uneven " + std::to_string(summary.firstUnevenRow);
        for (std::size_t k = 0; k < summary.missing.size(); ++k)
            out += " " + std::to_string(summary.missing[k]) + (summary.isValueColumn[k] ? "v" : "-");
        for (const LeftOutColumn& left : summary.leftOut)
            out += "|" + left.reason;
        for (const std::string& notice : summary.notices)
            out += "|" + notice;
        out += "|masked " + std::to_string(summary.maskedRows);
        for (const TableSubject& subject : summary.subjects) {
            out += "|" + subject.name + " " + std::to_string(subject.rows) + " "
                + std::to_string(subject.firstUnevenRow);
            for (const long missing : subject.missing)
                out += " " + std::to_string(missing);
            for (const std::string& notice : subject.notices)
                out += "|" + notice;
        }
    } catch (const DataError& e) {
        out = std::string("refused: ") + e.what() + " on line " + std::to_string(e.line());
    }
    return out + "\n" + sink.bytes;
}

bool finiteSums(const CosinorMoments& m)
{
    for (const double x : {m.origin, m.meanC, m.meanS, m.meanY, m.cc, m.ss, m.cs, m.cy, m.sy, m.yy})
        if (!std::isfinite(x))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    TableOptions options;
    const int delimiter = data[0] % 4;
    if (delimiter > 0)
        options.delimiter = delimiter == 1 ? ',' : delimiter == 2 ? ';' : '\t';
    options.decimalComma = (data[0] >> 2) & 1;
    options.header = !((data[0] >> 3) & 1);
    options.dateOrder = static_cast<DateOrder>((data[0] >> 4) % 3);
    if ((data[0] >> 7) & 1)
        options.subjectColumn = "2";
    if ((data[1] >> 7) & 1)
        options.maskColumns = {"3"};
    if ((data[1] >> 6) & 1)
        options.timeZone = "Europe/London";
    TableSeriesPlan plan;
    plan.periodHours = data[1] % 3 == 0 ? 1 : data[1] % 3 == 1 ? 6 : 24;
    if ((data[0] >> 6) & 1) {
        plan.cyclesGiven = true;
        plan.skipped = 1;
    }

    const std::string& path = MemoryFile::instance().write(asText(data + 2, size - 2));
    {
        TableOptions onePass = options;
        onePass.chunked = false;
        TableOptions chunked = options;
        chunked.threads = 2 + data[1] / 3 % 6;
        chunked.chunkBytes = 8 + data[1] % 64;
        require(readingOf(path, onePass) == readingOf(path, chunked), "chunks read otherwise than one pass");
    }
    TableSeriesCollector collector(plan);
    CheckingSink sink(collector);
    TableSummary summary;
    try {
        summary = ReadTable(path, options, sink);
    } catch (const DataError& e) {
        require(!e.reason().empty(), "a refusal without a reason");
        require(e.line() >= 0, "a refusal on a negative line");
        return 0;
    }
    require(summary.rows == sink.rows && summary.rows >= 1, "row count disagrees");
    require(summary.missing.size() == summary.layout.valueCandidates.size()
                && summary.isValueColumn.size() == summary.missing.size(),
            "per-column counts of another size");
    for (const long missing : summary.missing)
        require(missing >= 0 && missing <= summary.rows, "missing count out of range");
    // Every candidate that is not a value column is named with why, and nothing else is.
    const auto leftOutCandidates
        = std::count_if(summary.leftOut.begin(), summary.leftOut.end(), [&](const LeftOutColumn& left) {
              require(!left.reason.empty(), "a column left out without a reason");
              require(left.column.number != summary.layout.timeColumn
                          && left.column.number != summary.layout.dateColumn,
                      "a time column named as left out");
              const auto& candidates = summary.layout.valueCandidates;
              return std::find(candidates.begin(), candidates.end(), left.column.number) != candidates.end();
          });
    require(leftOutCandidates
                == std::count(summary.isValueColumn.begin(), summary.isValueColumn.end(), false),
            "a candidate left out without a word");

    for (TableSeries& series : collector.finish(summary, "fuzz.csv")) {
        require(series.values + series.missing == summary.rows,
                "values and missing do not add up to the rows");
        require(series.cosinor.n <= series.values, "cosinor of more values than the column holds");
        require(finiteSums(series.cosinor), "cosinor sums not finite");
        const CosinorFit fit = FitCosinorFromMoments(series.cosinor, plan.periodHours);
        if (fit.determined()) {
            for (const double x :
                 {fit.coefficients.mesor, fit.mesorInterval.first, fit.mesorInterval.second, fit.amplitude,
                  fit.amplitudeInterval.first, fit.amplitudeInterval.second, fit.acrophaseHours, fit.p})
                require(std::isfinite(x), "cosinor figure not finite");
            require(fit.p >= 0 && fit.p <= 1, "cosinor p outside [0, 1]");
            require(fit.acrophaseHours >= 0 && fit.acrophaseHours < fit.periodHours,
                    "acrophase outside the period");
        } else {
            require(!fit.undeterminedReason.empty(), "undetermined cosinor without a reason");
        }
        if (!series.method) {
            require(!series.methodNotRun.empty(), "phase search neither run nor refused");
            continue;
        }
        const TableMethodInput& method = *series.method;
        const long length = SeriesLength(method.state->PointCount);
        for (long j = 0; j < length; ++j)
            require(std::isfinite(method.state->Values.at(j)), "standardised value not finite");
        // The File: line holds the column's name, which may spell anything.
        const auto figures = [](const std::string& report) { return report.substr(report.find("Mean: ")); };
        require(!showsNonFinite(figures(method.state->ReportHeader)), "header shows a non-finite figure");
        try {
            const AnalysisResult result = RunAnalysis(
                *method.state,
                {plan.periodHours, method.spacingMinutes, method.firstPointHours, true, 50, "50"});
            require(!showsNonFinite(figures(result.report)),
                    "report shows a non-finite figure: " + result.report);
        } catch (const AnalysisError& e) {
            require(std::string(e.what()).size() > 0, "AnalysisError without a reason");
        }
    }
    return 0;
}
