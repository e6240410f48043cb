#pragma once
// Errors of the core carry their reason; the window maps them to its fixed messages,
// the command line prints the reason itself.

#include <stdexcept>
#include <string>

namespace korvel {

// A data file that cannot be read as the format requires, or a reading that cannot be
// completed (the window's fatal path). file/line/field say where, when known:
// field counts the fields of the whole file, fieldOnLine those of its line (all
// 1-based; 0 when they do not apply). what() is "FILE: line L: field P (field F of the
// file): reason", shorter when places are unknown.
class DataError : public std::runtime_error
{
public:
    DataError(std::string reason, std::string file = {}, long line = 0, long field = 0, long fieldOnLine = 0);

    const std::string& reason() const { return m_reason; }
    const std::string& file() const { return m_file; }
    long line() const { return m_line; }
    long field() const { return m_field; }
    long fieldOnLine() const { return m_fieldOnLine; }

private:
    std::string m_reason;
    std::string m_file;
    long m_line;
    long m_field;
    long m_fieldOnLine;
};

// What an analysis refusal is about, so that the window can lead back to the box that
// holds it: one typed figure, the period and interval together (their quotient, the
// samples of one cycle), or the series itself (Data).
enum class RefusedFigure
{
    Data,
    Period,
    Interval,
    SamplesPerPeriod,
    FirstPoint,
    Criterion
};

// An index of Values or TimeMarks beyond 0 to MaxPoints: more data points than the
// program holds.
class PointLimitError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// An analysis that would divide by zero or produce a non-finite figure:
// "all values are equal", "period must not be 0", ...
class AnalysisError : public std::runtime_error
{
public:
    explicit AnalysisError(const std::string& reason, RefusedFigure figure = RefusedFigure::Data)
        : std::runtime_error(reason)
        , m_figure(figure)
    {
    }

    RefusedFigure figure() const { return m_figure; }

private:
    RefusedFigure m_figure;
};

} // namespace korvel
