#include "pipeline/TableSampler.h"

#include <cmath>

namespace korvel {

namespace {
double wholeCycles(double count)
{
    return count >= 1 ? std::floor(count) : 0;
}
} // namespace

TableSampler::TableSampler(TableSink& next, const TableSeriesPlan& plan)
    : m_next(next)
{
    if (plan.cyclesGiven) {
        const double skipped = wholeCycles(plan.skipped);
        m_fromHours = skipped * plan.periodHours;
        if (plan.cycles)
            m_toHours = (skipped + wholeCycles(*plan.cycles)) * plan.periodHours;
    }
}

void TableSampler::begin(const TableLayout& layout)
{
    m_firstClockHours = layout.firstClockHours;
    m_samples.assign(layout.valueCandidates.size(), SeriesSample{});
    m_next.begin(layout);
}

void TableSampler::row(double elapsedHours, const double* values)
{
    if (elapsedHours >= m_fromHours && (!m_toHours || elapsedHours < *m_toHours))
        for (std::size_t k = 0; k < m_samples.size(); ++k)
            if (!std::isnan(values[k]))
                m_samples[k].add(m_firstClockHours + elapsedHours, values[k]);
    m_next.row(elapsedHours, values);
}

std::vector<SeriesSample> TableSampler::finish(const TableSummary& summary)
{
    std::vector<SeriesSample> samples;
    for (std::size_t k = 0; k < m_samples.size(); ++k)
        if (summary.isValueColumn[k])
            samples.push_back(std::move(m_samples[k]));
    return samples;
}

} // namespace korvel
