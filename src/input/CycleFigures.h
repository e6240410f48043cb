#pragma once
// The running figures of one cycle of the averaging reader: the extremes and the sum of
// its values so far, each value taken in order. A small value type, so that whoever
// loops over the values keeps the figures in registers and the chain of sums is not
// sent through memory.

#include <limits>

namespace korvel {

struct CycleFigures
{
    double maxValue = -std::numeric_limits<double>::infinity();
    double minValue = std::numeric_limits<double>::infinity();
    double sum = 0;

    // (The choices as conditional moves rather than branches: values in no order.)
    void add(double x)
    {
        maxValue = x > maxValue ? x : maxValue;
        minValue = x < minValue ? x : minValue;
        sum += x;
    }
};

} // namespace korvel
