#pragma once
// The results block and the graph caption, composed byte for byte. Row 1 ends with LF
// CR, rows 2 and 3 with CR LF; the block itself ends without a line break.

#include <string>

#include "analysis/PhaseFit.h"
#include "analysis/RiseThreshold.h"
#include "analysis/Significance.h"

namespace korvel {

std::string ComposeResults(const PhaseFit& fit, const SignificanceGrade& grade,
                           const RiseThreshold& threshold, bool ticked,
                           const std::string& criterionText);

// Label17: "First data point at <clock> h" without time marks, empty with them.
std::string GraphCaption(int hasTimeMarks, double firstPointClock);

} // namespace korvel
