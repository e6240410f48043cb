/*
 * Shows one folder between its ancestors and its direct subfolders, in a tree rebuilt from nothing
 * by each showFolder. Items carry their folder's path under PathRole, and selectPath finds them by
 * it. Both methods block the tree's signals, so a listener hears only of changes made elsewhere.
 */
#include "wizard/FolderTree.h"

#include "wizard/FileSystemPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStyle>

namespace korvel {

FolderTree::FolderTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(8);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void FolderTree::showFolder(const QString& folder)
{
    const QSignalBlocker blocker(this);
    clear();
    QStringList chain;
    // Walks up and puts each parent in front: /srv/data gives /, /srv, /srv/data. A cdUp that
    // fails ends the chain early.
    for (QDir dir(folder);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QTreeWidgetItem* parent = nullptr;
    for (const QString& path : chain) {
        // The root has no file name, so its path is shown instead.
        const QString name = QDir(path).isRoot() ? NativePath(path) : QFileInfo(path).fileName();
        auto* item = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(this, {name});
        item->setToolTip(0, name);
        item->setIcon(0, open);
        item->setData(0, PathRole, path);
        parent = item;
    }
    // The chain has at least one entry, so this is the item of folder itself and not null.
    QTreeWidgetItem* current = parent;
    const QStringList subfolders
        = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) {
        auto* item = new QTreeWidgetItem(current, {name});
        item->setToolTip(0, name);
        item->setIcon(0, closed);
        item->setData(0, PathRole, QDir(folder).absoluteFilePath(name));
    }
    expandAll();
    setCurrentItem(current);
    scrollToItem(current);
}

void FolderTree::selectPath(const QString& path)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if ((*it)->data(0, PathRole).toString() == path) {
            const QSignalBlocker blocker(this);
            setCurrentItem(*it);
            return;
        }
    }
}

} // namespace korvel
