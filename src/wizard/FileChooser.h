#pragma once
// The data file page (Frame7): a drive list (the roots of the mounted file systems),
// the folder tree of the current path, the files of that folder, the grey box with
// the picked name, and OK. The three lists always agree: a drive or folder that
// cannot be read is refused with a message and the lists stay where they were.
//
// The page keeps its drive, folder and selection while hidden. OK, Enter in the file
// list and a double click on a file ask the window to go on (accepted); composing the
// path is the window's.

#include <QObject>
#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;
class QTreeWidgetItem;

namespace korvel {

struct ChooserPage;
class FolderTree;
class MessageService;
class MultiLineBox;

class FileChooser : public QObject
{
    Q_OBJECT
public:
    // Wires the page's controls; starts at the program's current folder.
    FileChooser(const ChooserPage& page, MessageService& messages, QObject* parent = nullptr);

    // The folder File1 lists, in the system's notation.
    QString filePath() const;
    // The name of the selected file; empty when none is selected.
    QString selectedFileName() const;

    // The name Text3 shows, whole even when the box shows it shortened.
    QString pickedName() const;
    void setPickedName(const QString& name);
    // Text3 := empty, repainted at once.
    void clearPickedName();

    // Lists the drives and the folder again (drives, files and folders come and go while
    // the page is away) and gives Drive1 the focus: the last step of entering the page.
    void enter();

    // Moves Dir1 (and with it File1 and Drive1) to folder. False, with a message and
    // nothing changed, when the folder cannot be read.
    bool openFolder(const QString& folder);

signals:
    // OK, Enter in the file list, or a double click on a file (Text3 already holds its
    // name).
    void accepted();

private:
    void Drive1_Change(int index);
    void Dir1_Change();
    void File1_Click();
    void File1_DblClick();
    void fillDrives();
    void showDriveOf(const QString& folder);
    // Lists the current folder again, keeping the selected file and folder where they
    // still exist; a folder that has gone is told, and the lists climb to the nearest
    // folder above it that can be read.
    void refresh();
    void fillFiles();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void openFolderItem(QTreeWidgetItem* item);
    void tellUnreadable(const QString& folder);

    MessageService& m_messages;
    QComboBox* m_drive1;
    FolderTree* m_dir1;
    QListWidget* m_file1;
    MultiLineBox* m_text3;
    QPushButton* m_command5;
    QString m_folder; // the path of Dir1 and File1
    QString m_pickedName; // Text3's name, whole
};

} // namespace korvel
