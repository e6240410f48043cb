#pragma once
// Where a streaming reader hands its values on, one at a time, when what follows needs
// them all but must not keep them (the cosinor's running sums of a file of any length):
// so that the readers need not know what is done with them.

namespace korvel {

class TimedValueSink
{
public:
    virtual ~TimedValueSink() = default;
    // hours: the value's time in hours after clock midnight of the time origin (elapsed,
    // past 24 on later days); value: as measured.
    virtual void add(double hours, double value) = 0;
};

} // namespace korvel
