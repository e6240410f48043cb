#include "input/HeldFields.h"

#include "state/Errors.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace korvel {

namespace {
// The text the file reader would have met for a number that is not finite.
std::string notFiniteText(double value)
{
    if (std::isnan(value))
        return "nan";
    return value > 0 ? "inf" : "-inf";
}
} // namespace

HeldFields::HeldFields(std::span<const double> values, std::span<const double> timeMarks)
    : m_values(values)
    , m_timeMarks(timeMarks)
    , m_perLine(timeMarks.empty() ? 1 : 2)
    , m_count(timeMarks.empty() ? values.size() : 2 * std::min(values.size(), timeMarks.size()))
{
}

bool HeldFields::AtEnd()
{
    return m_next >= m_count;
}

long HeldFields::line() const
{
    return static_cast<long>((m_read + m_perLine - 1) / m_perLine);
}

std::size_t HeldFields::ReadFields(double* out, std::size_t count)
{
    std::size_t read = 0;
    while (read < count && !AtEnd())
        out[read++] = ReadField();
    return read;
}

long HeldFields::fieldOnLine() const
{
    if (m_read == 0)
        return 0;
    return static_cast<long>((m_read - 1) % m_perLine + 1);
}

long HeldFields::SkipRemainingFields()
{
    const std::size_t skipped = m_count - std::min(m_next, m_count);
    m_next = m_count;
    return static_cast<long>(skipped);
}

double HeldFields::ReadField(const char* what)
{
    if (AtEnd())
        throw DataError(std::string(what) + " missing: the file ends", {}, line(), fieldNumber(),
                        fieldOnLine());
    const std::size_t row = m_next / m_perLine;
    const bool isMark = m_perLine == 2 && m_next % 2 == 0;
    const double value = isMark ? m_timeMarks[row] : m_values[row];
    m_read = ++m_next;
    if (!std::isfinite(value))
        throw DataError("'" + notFiniteText(value) + "' is not a number", {}, line(), fieldNumber(),
                        fieldOnLine());
    return value;
}

} // namespace korvel
