#pragma once
// The places the data file page lists: the roots of the mounted file systems and the
// folders that can be read, in the system's notation for showing.

#include <QString>
#include <QStringList>

namespace korvel {

// A folder can be listed when it exists, and may be read and entered.
bool CanList(const QString& folder);

// path with the system's separators, as the page shows it.
QString NativePath(const QString& path);

// The roots of the mounted file systems, "/" first, each once.
QStringList DriveRoots();

// True when path lies in folder root (root itself included).
bool IsUnder(const QString& path, const QString& root);

} // namespace korvel
