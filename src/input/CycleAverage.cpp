#include "input/CycleAverage.h"

#include "state/Interval95.h"

#include <cmath>
#include <span>
#include <string>

namespace korvel {

namespace {

// Population standard deviation of the figures, divisor `count`; a variance that
// rounding leaves below 0 counts as 0.
double spread(const StreamingSquareSum& figures, double count)
{
    double variance = figures.deviationSquareSum(count) / count;
    if (variance < 0)
        variance = 0;
    return std::sqrt(variance);
}

} // namespace

CycleAverage::CycleAverage(AnalysisState& state)
    : m_state(state)
{
    m_state.Values.clear();
}

void CycleAverage::beginCycle()
{
    if (!m_started)
        m_state.ValueSum = 0; // sum of the per-cycle means
    m_started = true;
    m_state.Values.at(SeriesLength(m_state.PointCount) - 1); // the one index check of the cycle
    m_state.ResetExtremes();
    m_figures = CycleFigures{m_state.MaxValue, m_state.MinValue, 0};
    m_sums = m_state.Values.data();
}

void CycleAverage::add(const double* values, std::size_t count)
{
    CycleFigures figures = m_figures;
    for (std::size_t i = 0; i < count; ++i)
        figures.add(values[i]);
    m_figures = figures;
    addToPositions(values, count);
}

std::size_t CycleAverage::read(FieldSource& file, double* out, std::size_t count)
{
    const std::size_t read = file.ReadFieldsAdding(out, count, m_figures);
    addToPositions(out, read);
    return read;
}

void CycleAverage::addToPositions(const double* values, std::size_t count)
{
    // Two at a time, both read before either sum is stored: the compiler may then use
    // one vector addition for the two (the arrays never overlap).
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2) {
        const double first = m_sums[i] + values[i];
        const double second = m_sums[i + 1] + values[i + 1];
        m_sums[i] = first;
        m_sums[i + 1] = second;
    }
    if (i < count)
        m_sums[i] += values[i];
    m_sums += count;
    m_state.MaxValue = m_figures.maxValue;
    m_state.MinValue = m_figures.minValue;
}

void CycleAverage::endCycle()
{
    const double m = m_figures.sum / m_state.PointCount;
    m_state.ValueSum += m;
    m_means.add(m);
    m_amplitudes.add(m_state.HalfRange());
    ++m_cycles;
}

ReadingSummary CycleAverage::finish(const std::string& fileName, SummaryTexts& texts)
{
    const auto cycles = static_cast<double>(m_cycles);
    const double amplitudeSd = spread(m_amplitudes, cycles);
    const double meanSd = spread(m_means, cycles);
    ReadingSummary summary{m_state.ValueSum / cycles, m_amplitudes.sum() / cycles, std::nullopt,
                           std::nullopt};
    m_state.MeanValue = summary.mean;
    if (cycles > 1) {
        summary.meanInterval = Interval95(summary.mean, meanSd);
        summary.amplitudeInterval = Interval95(summary.amplitude, amplitudeSd);
    }
    const long length = SeriesLength(m_state.PointCount);
    for (long j = 0; j < length; ++j)
        m_state.Values.at(j) /= cycles;
    texts = m_state.EndReading(summary, fileName);
    return summary;
}

Recording CycleAverage::averagedCycle(double spacingHours, double firstPointHours) const
{
    Recording recording;
    const auto length = static_cast<std::size_t>(SeriesLength(m_state.PointCount));
    const std::span<const double> values = m_state.Values.held().first(length);
    recording.values.assign(values.begin(), values.end());
    recording.spacingHours = spacingHours;
    recording.origin.firstClockHours = firstPointHours;
    recording.metadata = {{"cycles averaged", std::to_string(m_cycles)}};
    return recording;
}

} // namespace korvel
