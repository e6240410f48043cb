#pragma once
// What one analysis is asked to do, as the texts of the window's boxes: the core reads
// them as typed numbers itself, so a program that hands over numbers gives them as the
// plain text that reads back to the same double. The command line and the language
// bindings fill this one record and share its checks.

#include "data/TableReader.h"

#include <string>

namespace korvel {

// The defaults are the texts the window's boxes hold when it starts.
struct AnalysisOptions
{
    std::string periodText = "24"; // hours, above 0
    std::string spacingText = "6"; // minutes, above 0; not used with time marks
    std::string firstPointText = "0"; // clock time of the first value, hours, 0 to below 24
    bool timeMarks = false; // time marks and values
    bool multiCycle = false; // several cycles averaged (cycles and skip used)
    std::string cyclesText = "1"; // cycles to average, at least 1
    bool cyclesGiven = false; // the count to average given (tables average every whole cycle else)
    std::string skipText = "0"; // leading cycles to skip, 0 or more
    bool thresholdTicked = false;
    std::string criterionText; // percent of the range, with the threshold
    bool cosinor = false; // also the least-squares cosinor of the values the method used
    bool drawGraph = false; // keep the graph as SVG text
    TableOptions table; // how date-time tables are read
};

} // namespace korvel
