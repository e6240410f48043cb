#include "wizard/FileChooser.h"

#include "wizard/FileSystemPlaces.h"
#include "wizard/FolderTree.h"
#include "wizard/MultiLineBox.h"
#include "wizard/Pages.h"
#include "wizard/PlatformServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QtMath>
#include <QTreeWidget>

namespace korvel {

namespace {
constexpr int PathRole = FolderTree::PathRole;
} // namespace

FileChooser::FileChooser(const ChooserPage& page, MessageService& messages, QObject* parent)
    : QObject(parent)
    , m_messages(messages)
    , m_drive1(page.Drive1)
    , m_dir1(page.Dir1)
    , m_file1(page.File1)
    , m_text3(page.Text3)
    , m_command5(page.Command5)
{
    connect(m_drive1, &QComboBox::activated, this, &FileChooser::Drive1_Change);
    connect(m_dir1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { openFolderItem(item); });
    m_dir1->installEventFilter(this);
    m_file1->installEventFilter(this);
    connect(m_file1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            File1_Click();
    });
    connect(m_file1, &QListWidget::itemDoubleClicked, this, [this] { File1_DblClick(); });
    connect(m_command5, &QPushButton::clicked, this, &FileChooser::accepted);

    fillDrives();
    QString start = QDir::currentPath();
    if (!CanList(start))
        start = QDir::rootPath();
    m_folder = QDir::cleanPath(start);
    Dir1_Change();
}

QString FileChooser::filePath() const
{
    return NativePath(m_folder);
}

QString FileChooser::selectedFileName() const
{
    const QListWidgetItem* item = m_file1->currentItem();
    // The current item is the one under the keyboard cursor and need not be selected; only a
    // selected one counts as a choice.
    return item && item->isSelected() ? item->text() : QString();
}

QString FileChooser::pickedName() const
{
    return m_pickedName;
}

// A name wider than the box loses letters from its middle, where an ellipsis stands, so
// that no letter is cut at the box's edge and the extension stays in sight; the tooltip
// shows it whole.
void FileChooser::setPickedName(const QString& name)
{
    m_pickedName = name;
    const int width = m_text3->contentsRect().width() - 2 * qCeil(m_text3->document()->documentMargin());
    m_text3->setPlainText(m_text3->fontMetrics().elidedText(name, Qt::ElideMiddle, width));
    m_text3->setToolTip(name);
}

void FileChooser::clearPickedName()
{
    setPickedName(QString());
    m_text3->repaint();
}

void FileChooser::enter()
{
    // Refilling the drive list loses the drive that was shown. The refresh must follow, because
    // both of its paths run Dir1_Change, which selects the drive again.
    fillDrives();
    refresh();
    m_drive1->setFocus(Qt::OtherFocusReason);
}

bool FileChooser::openFolder(const QString& folder)
{
    // A relative name is taken from the current folder: with m_folder at /srv, "data/../logs"
    // becomes /srv/logs. An absolute path is only cleaned.
    const QString clean = QDir::cleanPath(QDir(m_folder).absoluteFilePath(folder));
    if (!CanList(clean)) {
        tellUnreadable(clean);
        return false;
    }
    m_folder = clean;
    Dir1_Change();
    return true;
}

// The user picked another drive: the folder list moves to its root. A drive that has
// gone or cannot be read is refused, and the drive list shows the folder's drive again.
void FileChooser::Drive1_Change(int index)
{
    const QString root = m_drive1->itemData(index, PathRole).toString();
    if (!CanList(root)) {
        m_messages.showMessage(QStringLiteral("The drive %1 cannot be read.").arg(NativePath(root)),
                               QStringLiteral("Error"));
        // The refill loses the shown drive, so showDriveOf has to come after it.
        fillDrives();
        showDriveOf(m_folder);
        return;
    }
    m_folder = QDir::cleanPath(root);
    Dir1_Change();
}

// The path of Dir1 changed: the tree, the file list and the drive follow it.
void FileChooser::Dir1_Change()
{
    m_dir1->showFolder(m_folder);
    fillFiles();
    showDriveOf(m_folder);
}

void FileChooser::refresh()
{
    if (!CanList(m_folder)) {
        tellUnreadable(m_folder);
        // Climbs one level at a time: if /a/b/c and /a/b have gone but /a can be read, it stops at
        // /a. The root ends the loop even when it cannot be listed.
        while (!CanList(m_folder) && !QDir(m_folder).isRoot())
            m_folder = QFileInfo(m_folder).absolutePath();
        Dir1_Change();
        return;
    }
    const QTreeWidgetItem* folderItem = m_dir1->currentItem();
    // Both selections are copied as text before Dir1_Change, which deletes the items of the tree
    // and the file list; folderItem must not be used after it.
    const QString selectedFolder = folderItem ? folderItem->data(0, PathRole).toString() : QString();
    const QString selectedFile = selectedFileName();
    Dir1_Change();
    m_dir1->selectPath(selectedFolder);
    if (selectedFile.isEmpty())
        return;
    const QList<QListWidgetItem*> found = m_file1->findItems(selectedFile, Qt::MatchExactly);
    if (!found.isEmpty()) {
        // Without the blocker, putting the selection back would run File1_Click and overwrite the
        // name in Text3.
        const QSignalBlocker blocker(m_file1);
        m_file1->setCurrentItem(found.front());
    }
}

void FileChooser::tellUnreadable(const QString& folder)
{
    m_messages.showMessage(QStringLiteral("The folder %1 cannot be read.").arg(NativePath(folder)),
                           QStringLiteral("Error"));
}

void FileChooser::File1_Click()
{
    setPickedName(m_file1->currentItem()->text());
}

void FileChooser::File1_DblClick()
{
    // Clicking the file that is already current gives no currentItemChanged, so after
    // clearPickedName it is this line that puts the name back before the window goes on.
    if (m_file1->currentItem())
        setPickedName(m_file1->currentItem()->text());
    emit accepted();
}

void FileChooser::fillDrives()
{
    const QSignalBlocker blocker(m_drive1);
    m_drive1->clear();
    for (const QString& root : DriveRoots())
        m_drive1->addItem(NativePath(root), root);
}

// Shows the drive that holds folder: the deepest mounted root above it.
void FileChooser::showDriveOf(const QString& folder)
{
    // The longest matching root wins: for /media/usb/data both / and /media/usb match, and the
    // second is taken. An empty list leaves -1, which shows no drive.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < m_drive1->count(); ++i) {
        const QString root = m_drive1->itemData(i, PathRole).toString();
        if (IsUnder(folder, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker blocker(m_drive1);
    m_drive1->setCurrentIndex(best);
}

void FileChooser::fillFiles()
{
    const QSignalBlocker blocker(m_file1);
    m_file1->clear();
    // A long name is cut short in the list; its tooltip shows it whole.
    for (const QString& name : QDir(m_folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* item = new QListWidgetItem(name, m_file1);
        item->setToolTip(name);
    }
    // No file is current after a fill, so a click on any file, the first included, counts as a
    // change.
    m_file1->setCurrentRow(-1);
}

void FileChooser::openFolderItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The current folder itself is listed again: the way to see files made meanwhile.
    const QString path = item->data(0, PathRole).toString();
    // The path was copied out of the item because both branches can rebuild the tree and delete
    // that item.
    if (path == m_folder)
        refresh();
    else
        openFolder(path);
}

// Enter in the folder list opens the folder under the cursor, as a double click does;
// Enter in the file list takes the selected file, as OK does.
bool FileChooser::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_dir1 || watched == m_file1) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_dir1)
                openFolderItem(m_dir1->currentItem());
            else
                emit accepted();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korvel
