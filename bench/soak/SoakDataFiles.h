#pragma once
// The soak's data files: values only, 24 hourly values each, one per line.
//
// File k holds 50 + a cos(2 pi (h - p) / 24) + e for h = 0 ... 23, with the peak p
// (hours, 0 to 24), the amplitude a (4 to 12) and the noise e (normal, sd 1) drawn from
// a generator seeded with k, so every soak reads the same files.

#include <QString>
#include <QStringList>

namespace korvel::soak {

// Writes count files data0001.txt ... into folder (which must exist) and returns their
// names in File1's order. Throws std::runtime_error naming the file that could not be
// written.
QStringList WriteSoakFiles(const QString& folder, long count);

// The names of the files File1 lists for folder, in its order.
QStringList ListedFiles(const QString& folder);

} // namespace korvel::soak
