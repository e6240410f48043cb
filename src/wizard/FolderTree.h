#pragma once
// The folder list's view: a tree that is always fully open, so it draws no branch
// arrows; each level is only indented.

#include <QTreeWidget>

namespace korvel {

class FolderTree : public QTreeWidget
{
    Q_OBJECT
public:
    // Each item's data under this role is the absolute path of its folder.
    static constexpr int PathRole = Qt::UserRole;

    explicit FolderTree(QWidget* parent = nullptr);

    // The ancestors of folder from the root down, each an open folder, then its
    // subfolders one level further in; folder's item becomes current. No signals.
    void showFolder(const QString& folder);
    // Makes the item of path current, if it is listed. No signals.
    void selectPath(const QString& path);

protected:
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override { }
};

} // namespace korvel
