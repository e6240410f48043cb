#pragma once
// Opening a data file for reading, shared by the readers: the reasons they give when
// it cannot be opened or read are the same.

#include "input/ReadOnlyFile.h"

#include <string>

namespace korvel {

// Opens path into file. Throws DataError "cannot open: <system reason>" (a folder, which
// some systems open, included) with the path and no line.
void OpenDataFile(ReadOnlyFile& file, const std::string& path);

// "cannot read: <system reason>" for a read that failed with the error number.
std::string ReadFailureReason(int error);

} // namespace korvel
