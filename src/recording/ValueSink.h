#pragma once
// Where a streaming reader hands its values on, one at a time, when what follows needs
// them all but must not keep them (the cosinor's running sums of a file of any length):
// so that the readers need not know what is done with them. A reader that holds a run of
// values hands them over as one run, which a sink may take at less cost than one by one.

#include <cstddef>
#include <span>

namespace korvel {

class TimedValueSink
{
public:
    virtual ~TimedValueSink() = default;
    // hours: the value's time in hours after clock midnight of the time origin (elapsed,
    // past 24 on later days); value: as measured.
    virtual void add(double hours, double value) = 0;
    // The pairs of two spans of equal length, in order: as add of each.
    virtual void addRun(std::span<const double> hours, std::span<const double> values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            add(hours[i], values[i]);
    }
};

} // namespace korvel
