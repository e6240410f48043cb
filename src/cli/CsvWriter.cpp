/*
 * Renders file outcomes as csv text with a fixed set of columns. CsvRow fills an array of fields
 * by position, join quotes and separates them, and CsvWriter puts the header on the stream when
 * constructed and then one line per outcome. The positions used in CsvRow must match the order of
 * names in CsvHeader.
 */
#include "cli/CsvWriter.h"

#include "state/NumberFormat.h"

#include <array>

namespace korvel::cli {

namespace {

// Must equal the number of names in CsvHeader; the last index, 15, is the error column.
constexpr std::size_t ColumnCount = 16;

std::string number(double value)
{
    return RoundTripText(value);
}

// Fills two neighbouring columns, low and low + 1: a call with 3 sets 3 and 4. Without an interval
// both stay empty, so the columns after them do not shift.
void setInterval(std::array<std::string, ColumnCount>& row, std::size_t low,
                 const std::optional<std::pair<double, double>>& interval)
{
    if (!interval)
        return;
    row[low] = number(interval->first);
    row[low + 1] = number(interval->second);
}

std::string join(const std::array<std::string, ColumnCount>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvField(fields[i]);
    }
    return line;
}

} // namespace

std::string_view CsvHeader()
{
    return "file,points,mean,mean_ci_low,mean_ci_high,amplitude,amplitude_ci_low,amplitude_ci_high,"
           "acrophase_h,acrophase_ci_low_h,acrophase_ci_high_h,fit_index,p_class,significant,threshold_h,"
           "error";
}

// Text without special characters is returned as it is. Otherwise a"b,c becomes "a""b,c".
std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

std::string CsvRow(const FileOutcome& outcome, bool thresholdTicked)
{
    // Fields start empty, and those never set are still written, so each row has the same number
    // of commas.
    std::array<std::string, ColumnCount> row;
    row[0] = outcome.path;
    // An outcome lacking an analysis is also treated as failed, which guards the dereference
    // below.
    if (outcome.error || !outcome.analysis) {
        row[15] = outcome.error.value_or("not analysed");
        return join(row);
    }
    const AnalysisResult& result = *outcome.analysis;
    row[1] = number(outcome.points);
    row[2] = number(outcome.summary.mean);
    setInterval(row, 3, outcome.summary.meanInterval);
    row[5] = number(outcome.summary.amplitude);
    setInterval(row, 6, outcome.summary.amplitudeInterval);
    row[8] = number(result.fit.AcrophaseClock);
    row[9] = number(result.fit.CiLow);
    row[10] = number(result.fit.CiHigh);
    row[11] = number(result.fit.FitIndex);
    row[12] = result.grade.ClassText;
    row[13] = result.grade.Significant ? "true" : "false";
    // The column is in the header whether or not a threshold was asked for.
    if (thresholdTicked)
        row[14] = result.threshold.Found ? number(result.threshold.ClockTime) : "NA";
    return join(row);
}

// Keeps a reference to the stream, which must outlive the writer.
CsvWriter::CsvWriter(std::ostream& out, bool thresholdTicked)
    : m_out(out)
    , m_thresholdTicked(thresholdTicked)
{
    m_out << CsvHeader() << '\n';
}

void CsvWriter::write(const FileOutcome& outcome)
{
    m_out << CsvRow(outcome, m_thresholdTicked) << '\n';
}

} // namespace korvel::cli
