#pragma once
// Opening a data file for reading, shared by the readers: the reasons they give when
// it cannot be opened or read are the same.

#include <cstdio>
#include <string>

namespace korvel {

// Opens path for binary reading. Throws DataError "cannot open: <system reason>" (a
// folder, which some systems open, included) with the path and no line.
std::FILE* OpenDataFile(const std::string& path);

// "cannot read: <system reason>" for the last failed read.
std::string ReadFailureReason();

} // namespace korvel
