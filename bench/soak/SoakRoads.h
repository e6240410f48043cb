#pragma once
// The two roads the soak takes through the wizard, from where the previous one left it.
// Each returns false, with the driver's failure() set, when a step cannot be taken;
// whether the results were reached is for the caller to check.

#include <QString>

namespace korvel::soak {

class WindowDriver;

// From the start page: "Load data from disk", the file picked in File1, OK, "File
// contains data only", a spacing of 60 minutes, OK, "One cycle", then OK of "Confirm
// parameters".
bool WholeWizard(WindowDriver& driver, const QString& fileName);

// From the results pages: "Same parameters, new file", then a double click on the file,
// which reads it and runs the analysis at once.
bool SameParametersNewFile(WindowDriver& driver, const QString& fileName);

} // namespace korvel::soak
