#pragma once
// Numbers held in memory, read as the fields of a data file that holds one value on
// each line, or with time marks a time mark and its value on each line: line i holds
// the i-th value (and the i-th time mark before it). A number that is not finite is
// refused as the file reader refuses the text "nan" or "inf" ("'nan' is not a
// number", with its line and field), so that a reason names the same place a file
// would, and skipping the rest leaves the place of the last field read, as skipping
// the rest of a file does. The spans are read where they lie: they must outlive the
// reading.

#include "input/FieldSource.h"

#include <cstddef>
#include <span>

namespace korvel {

class HeldFields final : public FieldSource
{
public:
    // timeMarks empty: values only. Otherwise timeMarks[i] comes before values[i]; a
    // longer list of either reads as a file cut short after its last whole pair.
    explicit HeldFields(std::span<const double> values, std::span<const double> timeMarks = {});

    bool AtEnd() override;
    double ReadField(const char* what = "value") override;
    std::size_t ReadFields(double* out, std::size_t count) override;
    long line() const override;
    long fieldNumber() const override { return static_cast<long>(m_read); }
    long fieldOnLine() const override;
    long SkipRemainingFields() override;
    bool EveryLineHoldsTwoFields() const override { return m_perLine == 2; }
    void close() override { }

private:
    std::span<const double> m_values;
    std::span<const double> m_timeMarks;
    std::size_t m_perLine;
    std::size_t m_count; // fields in all
    std::size_t m_next = 0; // fields read or skipped so far
    std::size_t m_read = 0; // fields read: the place of the last one, as a file names it
};

} // namespace korvel
