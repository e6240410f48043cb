#include "pipeline/StudySeriesSources.h"

#include <chrono>

namespace korvel {

void TableSeriesKeeper::begin(const TableLayout& layout)
{
    m_firstClockHours = layout.firstClockHours;
    m_firstDay = layout.firstDay;
    m_hours.clear();
    m_values.assign(layout.valueCandidates.size(), {});
    m_next.begin(layout);
}

void TableSeriesKeeper::row(double elapsedHours, const double* values)
{
    m_hours.push_back(elapsedHours);
    for (std::size_t k = 0; k < m_values.size(); ++k)
        m_values[k].push_back(values[k]);
    m_next.row(elapsedHours, values);
}

std::vector<StudySeries> TableSeriesKeeper::finish(const TableSummary& summary)
{
    std::vector<StudySeries> series;
    for (std::size_t k = 0; k < m_values.size(); ++k)
        if (summary.isValueColumn[k]) {
            StudySeries one;
            one.elapsedHours = m_hours;
            one.values = std::move(m_values[k]);
            one.originClockHour = m_firstClockHours;
            if (m_firstDay)
                one.originDate
                    = std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{*m_firstDay}}};
            series.push_back(std::move(one));
        }
    return series;
}

} // namespace korvel
