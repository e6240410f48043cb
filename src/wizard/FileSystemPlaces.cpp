/*
 * Asks the system which folders can be listed and which file systems are mounted. IsUnder looks
 * only at the text of its paths, so both must be absolute and clean.
 */
#include "wizard/FileSystemPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace korvel {

bool CanList(const QString& folder)
{
    const QFileInfo info(folder);
    return info.exists() && info.isDir() && info.isReadable() && info.isExecutable();
}

QString NativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QStringList DriveRoots()
{
    QStringList roots{QDir::rootPath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        if (!roots.contains(root))
            roots.append(root);
    }
    return roots;
}

bool IsUnder(const QString& path, const QString& root)
{
    // The root already ends in a slash, and the test below would look for "//".
    if (root == QDir::rootPath())
        return true;
    // The added slash keeps /media/usb2 from counting as part of /media/usb.
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace korvel
