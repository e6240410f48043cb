#pragma once
// Roads through the wizard, each from where the previous one left it. Each returns
// false, with the driver's failure() set, when a step cannot be taken; whether the
// window answered as expected is for the caller to check.

#include <QString>

namespace korvel::kit {

class WindowDriver;

// From the start page: "Load data from disk", the file picked in File1, OK.
bool ChooseFile(WindowDriver& driver, const QString& fileName);
// ChooseFile, "File contains data only", the spacing typed, OK: at the period page.
bool ValuesOnlyToPeriod(WindowDriver& driver, const QString& fileName, const QString& spacing);
// ValuesOnlyToPeriod, then "One cycle": at "Confirm parameters".
bool ReadOneCycleOfValues(WindowDriver& driver, const QString& fileName, const QString& spacing);
// ChooseFile, "File contains times and data", "One cycle": at "Confirm parameters".
bool ReadTimedFile(WindowDriver& driver, const QString& fileName);

// ReadOneCycleOfValues at a spacing of 60 minutes, then OK of "Confirm parameters".
bool WholeWizard(WindowDriver& driver, const QString& fileName);

// From the results pages: "Same parameters, new file", then a double click on the file,
// which reads it and runs the analysis at once.
bool SameParametersNewFile(WindowDriver& driver, const QString& fileName);

// From the start page to the results of one cycle of fileName with the threshold ticked:
// time marks, or values at a spacing of 60 minutes written into the box (the window
// need not have the keyboard focus).
bool WalkToResults(WindowDriver& driver, const QString& fileName, bool timeMarks);

} // namespace korvel::kit
