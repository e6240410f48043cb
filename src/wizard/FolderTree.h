#pragma once
// The folder list's view: a tree that is always fully open, so it draws no branch
// arrows; each level is only indented.

#include <QTreeWidget>

namespace korvel {

class FolderTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit FolderTree(QWidget* parent = nullptr);

protected:
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override { }
};

} // namespace korvel
