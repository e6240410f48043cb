#pragma once
// The results block and the graph caption, composed byte for byte. Row 1 ends with LF
// CR, rows 2 and 3 with CR LF; the block itself ends without a line break.

#include "analysis/PhaseFit.h"
#include "analysis/RiseThreshold.h"
#include "analysis/Significance.h"

#include <string>

namespace korvel {

// Rows: acrophase (LF CR), 95% interval (CR LF), goodness of fit with its class (CR LF),
// the verdict, and only when ticked CR LF and the threshold row: criterionText without
// leading and trailing blanks or tabs and threshold.ClockTime when Found, else
// "Threshold: can't be determined". Clock times "#0.0#", the index "0.0##".
std::string ComposeResults(const PhaseFit& fit, const SignificanceGrade& grade,
                           const RiseThreshold& threshold, bool ticked, const std::string& criterionText);

// The caption over the graph: "First data point at <clock> h" without time marks, empty
// with them.
std::string GraphCaption(bool hasTimeMarks, double firstPointClock);

} // namespace korvel
