#include "state/AnalysisState.h"

#include "state/Errors.h"
#include "state/NumberFormat.h"
#include "state/SquareSums.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>

namespace korvel {

namespace {
constexpr char LF = '\n';
constexpr char CR = '\r';
constexpr double Infinity = std::numeric_limits<double>::infinity();

std::string upperCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}
} // namespace

void Series::throwBeyondLimit(long index)
{
    throw PointLimitError("index " + std::to_string(index) + " beyond the limit of "
                          + std::to_string(MaxPoints) + " data points");
}

void Series::write(std::size_t first, std::span<const double> values)
{
    std::copy(values.begin(), values.end(), m_values.begin() + static_cast<std::ptrdiff_t>(first));
}

double& Series::at(double index)
{
    const double rounded = std::nearbyint(index); // the default mode rounds a half to even
    if (!(rounded >= 0 && rounded < static_cast<double>(Size)))
        return at(static_cast<long>(Size)); // throws
    return at(static_cast<long>(rounded));
}

long SeriesLength(double pointCount)
{
    if (!(pointCount >= 1))
        return 0;
    if (pointCount > 1e9)
        return 1000000000L;
    return static_cast<long>(std::floor(pointCount));
}

void AnalysisState::ResetExtremes()
{
    MinValue = Infinity;
    MaxValue = -Infinity;
}

double AnalysisState::HalfRange() const
{
    if (MaxValue < MinValue)
        return 0.0;
    return (MaxValue - MinValue) / 2;
}

void AnalysisState::StandardiseValues()
{
    const double n = PointCount;
    const long length = SeriesLength(n);
    if (length == 0)
        throw AnalysisError("there are no data points");
    // One value has no spread to standardise by; said as such, not as equal values.
    if (length == 1)
        throw AnalysisError("a cycle holds only one data point");
    if (length > static_cast<long>(Series::Size))
        Values.at(static_cast<long>(Series::Size)); // throws, as the first index beyond would
    const std::size_t count = static_cast<std::size_t>(length);
    double* const values = Values.data();
    double s1 = 0;
    double s2 = 0;
    bool allEqual = true;
    const double first = values[0];
    for (std::size_t i = 0; i < count; ++i) {
        const double v = values[i];
        s1 += v;
        s2 += v * v;
        allEqual = allEqual && v == first;
    }
    // Equal values leave a variance of rounding noise, not of the data.
    if (allEqual)
        throw AnalysisError("all values are equal");
    const double squares
        = AccurateSquareSum(OnePassSquareSum(s1, s2, n), TwoPassSquareSum(std::span(values, count), s1, n));
    const double variance = squares / n;
    // The values are finite, so a spread that is not is one that overflowed.
    if (!std::isfinite(variance))
        throw AnalysisError("the spread of the values overflows");
    if (!(variance > 0))
        throw AnalysisError("the variance of the values is not a positive number");
    const double sd = std::sqrt(variance);
    const double mean = s1 / n;
    double low = Infinity;
    double high = -Infinity;
    for (std::size_t i = 0; i < count; ++i) {
        const double z = (values[i] - mean) / sd;
        values[i] = z;
        if (z < low)
            low = z;
        if (z > high)
            high = z;
    }
    MinValue = low;
    MaxValue = high;
    MeanValue = 0;
    StandardisedBy = {mean, sd};
}

void RequireFiniteSummary(const ReadingSummary& summary)
{
    const auto require = [](double figure, const char* what) {
        if (!std::isfinite(figure))
            throw AnalysisError(std::string(what) + " overflows");
    };
    require(summary.mean, "the mean of the data");
    require(summary.amplitude, "the amplitude of the data");
    if (summary.meanInterval) {
        require(summary.meanInterval->first, "the 95% interval of the mean");
        require(summary.meanInterval->second, "the 95% interval of the mean");
    }
    if (summary.amplitudeInterval) {
        require(summary.amplitudeInterval->first, "the 95% interval of the amplitude");
        require(summary.amplitudeInterval->second, "the 95% interval of the amplitude");
    }
}

void AnalysisState::BuildReportHeader(const ReadingSummary& summary, const std::string& fileName)
{
    RequireFiniteSummary(summary);
    std::string header;
    if (DataSource == DataSource::Keyboard) {
        header += ' ';
        header += LF;
        header += CR;
    } else {
        header += "File: " + upperCase(fileName);
        header += {LF, CR, LF, CR};
    }
    auto interval = [&header](const std::pair<double, double>& bounds) {
        header += "     95% CI: " + FormatPattern(bounds.first, "#0.0##") + " to "
            + FormatPattern(bounds.second, "#0.0##") + CR + LF;
    };
    header += "Mean: " + FormatPattern(summary.mean, "#0.0##") + CR + LF;
    if (summary.meanInterval)
        interval(*summary.meanInterval);
    header += "Amplitude: " + FormatPattern(summary.amplitude, "#0.0##") + CR + LF;
    if (summary.amplitudeInterval)
        interval(*summary.amplitudeInterval);
    ReportHeader = std::move(header);
}

SummaryTexts AnalysisState::EndReading(const ReadingSummary& summary, const std::string& fileName)
{
    if (!ReportTexts) {
        RequireFiniteSummary(summary);
        return {};
    }
    SummaryTexts texts = ShowReadingSummary(summary.mean, summary.amplitude);
    BuildReportHeader(summary, fileName);
    return texts;
}

SummaryTexts ShowReadingSummary(double mean, double amplitude)
{
    return {FormatPattern(mean, "#0.0##"), FormatPattern(amplitude, "#0.0##")};
}

} // namespace korvel
