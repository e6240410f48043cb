#pragma once
// Where a streaming reader hands its values on, one at a time, when what follows needs
// them all but must not keep them (the cosinor's running sums of a file of any length):
// so that the readers need not know what is done with them. A reader that holds a run of
// values hands them over as one run, which a sink may take at less cost than one by one.

#include <cstddef>
#include <span>

namespace korvel {

// The time of the value at position (from 0) of an evenly spaced run: the first point's
// time and the position times the spacing, formed so wherever such times are made.
inline double EvenTime(double firstHours, double spacingHours, long position)
{
    return firstHours + static_cast<double>(position) * spacingHours;
}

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
    // Values evenly spaced, the first at position: at EvenTime(firstHours, spacingHours,
    // position + i); as addRun of those times.
    virtual void addEvenRun(double firstHours, double spacingHours, long position,
                            std::span<const double> values)
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            add(EvenTime(firstHours, spacingHours, position + static_cast<long>(i)), values[i]);
    }
};

} // namespace korvel
