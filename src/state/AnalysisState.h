#pragma once
// The record of one analysis, shared by every action of the window (and by the
// command line, one record per file). Positions in the series are sample indices;
// times are hours; values are in the units of the data until StandardiseValues turns
// them into z-scores.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace korvel {

// Highest index of Values and TimeMarks, and the limit of data points quoted to users.
inline constexpr int MaxPoints = 4800;

// A series of MaxPoints + 1 numbers. Unset elements hold 0, which is how they count
// in sums and comparisons. at() is range checked and throws PointLimitError. The
// storage is made zeroed with the series and stays where it is: references from at()
// stay valid.
class Series
{
public:
    static constexpr std::size_t Size = MaxPoints + 1;

    double& at(long index)
    {
        check(index);
        return m_values[static_cast<std::size_t>(index)];
    }
    double at(long index) const
    {
        check(index);
        return m_values[static_cast<std::size_t>(index)];
    }
    // An index that is not whole is first rounded to the nearest whole number, a half
    // to the even neighbour.
    double& at(double index);

    // Element index < Size, not range checked.
    double operator[](std::size_t index) const { return m_values[index]; }
    // All Size elements.
    std::span<const double> held() const { return m_values; }
    double* data() { return m_values.data(); }
    // Writes values from element first on; first + values.size() <= Size.
    void write(std::size_t first, std::span<const double> values);

    void clear() { std::fill(m_values.begin(), m_values.end(), 0.0); }

private:
    static void check(long index)
    {
        if (index < 0 || index >= static_cast<long>(Size))
            throwBeyondLimit(index);
    }
    [[noreturn]] static void throwBeyondLimit(long index);

    std::vector<double> m_values = std::vector<double>(Size);
};

// Number of indices of the series 0, 1, ... up to and including pointCount - 1:
// floor(pointCount) for pointCount >= 1, else 0 (not limited to Series::Size, so that a
// pass over a too long series fails at the index check).
long SeriesLength(double pointCount);

// The figures a reader hands to BuildReportHeader. Intervals are given only for
// several averaged cycles.
struct ReadingSummary
{
    double mean = 0;
    double amplitude = 0;
    std::optional<std::pair<double, double>> meanInterval;
    std::optional<std::pair<double, double>> amplitudeInterval;
};

// The two figures shown on the "Confirm parameters" page, already formatted ("#0.0##").
struct SummaryTexts
{
    std::string mean;
    std::string amplitude;
};

// How StandardiseValues turned the values into z-scores: z = (v - mean) / sd, mean and
// sd (population) in the units of the values. Lets a figure in the units of the data be
// drawn on the standardised scale.
struct Standardisation
{
    double mean = 0;
    double sd = 1;
};

// Where the data of an analysis come from; Unset until the first choice.
enum class DataSource
{
    Unset,
    Disk,
    Keyboard
};

// How many cycles a file holds: 0 until a file reader or the choice writes it.
enum class CycleMode : std::int16_t
{
    Unset = 0,
    OneCycle = 1,
    SeveralCycles = 2
};

// The types of the fields that share their names are written qualified, as the field
// names hide them inside the record.
struct AnalysisState
{
    std::string DataFilePath;
    std::string PeriodText;
    korvel::DataSource DataSource = korvel::DataSource::Unset;
    double SpacingHours = 0;
    std::string ReportHeader;
    Series Values;
    Series TimeMarks;
    double ValueSum = 0;
    double PointCount = 0;
    double MinValue = 0;
    double MaxValue = 0;
    double MeanValue = 0;
    bool SameParameters = false; // "Same parameters, new file" was chosen
    bool HasTimeMarks = false; // every value carries a clock time
    // The report's texts are made (ReportHeader, the confirmed figures, the results
    // block); a caller that prints no report clears it, and the same checks run without them.
    bool ReportTexts = true;
    korvel::CycleMode CycleMode = korvel::CycleMode::Unset;
    Standardisation StandardisedBy; // set by StandardiseValues

    // The extremes start from +/- infinity, so that data of any size give their true
    // minimum and maximum (a finite starting bound would hide values beyond it).
    void ResetExtremes();
    void TrackExtremes(double v)
    {
        if (v > MaxValue)
            MaxValue = v;
        if (v < MinValue)
            MinValue = v;
    }
    // (MaxValue - MinValue) / 2; 0 when nothing was tracked since ResetExtremes.
    double HalfRange() const;

    // Turns the series into z-scores with the population standard deviation, then
    // tracks the extremes of the z-scores, sets MeanValue to 0 and records the mean and
    // standard deviation used in StandardisedBy. The sum of squared
    // deviations is the one-pass form unless it lost precision (see SquareSums.h).
    // Throws AnalysisError, writing nothing, when there are no points, when there is one
    // ("a cycle holds only one data point"), when all values are equal, when the variance is not positive, or
    // when it overflows ("the spread of the values overflows").
    void StandardiseValues();

    // Replaces ReportHeader. fileName is the name alone (as the chooser shows it);
    // it is written upper-cased unless DataSource is Keyboard. Throws AnalysisError,
    // leaving ReportHeader as it was, when a figure of the summary is not finite
    // (RequireFiniteSummary).
    void BuildReportHeader(const ReadingSummary& summary, const std::string& fileName);

    // The end of every reader, in this order: the two "Confirm parameters" figures
    // (returned), then BuildReportHeader, which may throw; without ReportTexts only its
    // check (RequireFiniteSummary), and no texts. The values stay raw: the method
    // standardises them (analysis/MethodSeries.h).
    SummaryTexts EndReading(const ReadingSummary& summary, const std::string& fileName);
};

// Every figure a reader hands on is finite: throws AnalysisError naming the first that
// is not ("the mean of the data overflows", "the 95% interval of the amplitude
// overflows", ...).
void RequireFiniteSummary(const ReadingSummary& summary);

// ShowReadingSummary's two figures, formatted for the "Confirm parameters" boxes.
SummaryTexts ShowReadingSummary(double mean, double amplitude);

} // namespace korvel
