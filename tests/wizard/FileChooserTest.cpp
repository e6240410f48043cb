// The data file page: drives, folders and files chained, and the path OK composes.

#include "WizardFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidget>

namespace korvel::test {

namespace {

class ChooserTest : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QDir root(folder.path());
        root.mkpath("alpha/inner");
        root.mkpath("beta");
        for (const char* name : {"b.txt", "a.txt", ".hidden.txt", "alpha/inside.txt"})
            makeFile(name);
        startIn(folder.path());
        click("Command3_0");
    }

    QStringList files() const
    {
        QStringList out;
        auto* list = find<QListWidget>("File1");
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    // The folder tree, one line per item, indented by depth.
    QStringList folders() const
    {
        QStringList out;
        auto* tree = find<QTreeWidget>("Dir1");
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out.append(QString(depth, QLatin1Char(' ')) + (*it)->text(0));
        }
        return out;
    }
    QTreeWidgetItem* folderItem(const QString& name) const
    {
        auto* tree = find<QTreeWidget>("Dir1");
        const auto items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(items.size(), 1);
        return items.isEmpty() ? nullptr : items.front();
    }
    void doubleClickFolder(const QString& name)
    {
        auto* tree = find<QTreeWidget>("Dir1");
        QTreeWidgetItem* item = folderItem(name);
        ASSERT_TRUE(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    void makeFile(const QString& name) const
    {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("1\r\n");
    }
    // The selected file of the list, empty when none is.
    QString selectedFile() const
    {
        const QList<QListWidgetItem*> selected = find<QListWidget>("File1")->selectedItems();
        return selected.isEmpty() ? QString() : selected.front()->text();
    }
    QString nativePath(const QString& path) const { return QDir::toNativeSeparators(path); }
    // The folder as the chooser sees it (the current folder, with links resolved).
    QString base() const { return QFileInfo(folder.path()).canonicalFilePath(); }

    QTemporaryDir folder;
};

TEST_F(ChooserTest, StartsInTheCurrentFolderListingItsVisibleFilesSorted)
{
    EXPECT_EQ(files(), QStringList({"a.txt", "b.txt"}));
    const QStringList tree = folders();
    ASSERT_GE(tree.size(), 3);
    EXPECT_EQ(tree.front(), QDir::toNativeSeparators(QDir::rootPath()));
    EXPECT_TRUE(tree[tree.size() - 3].endsWith(QFileInfo(folder.path()).fileName()));
    EXPECT_EQ(tree[tree.size() - 2].trimmed(), QStringLiteral("alpha"));
    EXPECT_EQ(tree.back().trimmed(), QStringLiteral("beta"));
    EXPECT_EQ(find<QComboBox>("Drive1")->itemText(0), QDir::toNativeSeparators(QDir::rootPath()));
}

TEST_F(ChooserTest, ASingleClickOnlyShowsTheName)
{
    EXPECT_EQ(widget("Text3")->toolTip(), QString());
    clickFile("b.txt");
    EXPECT_EQ(text("Text3"), QStringLiteral("b.txt"));
    EXPECT_EQ(widget("Text3")->toolTip(), QStringLiteral("b.txt"));
    EXPECT_EQ(shownPages(), QStringList({"Frame7"}));
    EXPECT_FALSE(widget("Text3")->isEnabled());
    EXPECT_EQ(widget("Text3")->focusPolicy(), Qt::NoFocus);
}

TEST_F(ChooserTest, OkComposesThePathFromTheListNotFromTheNameBox)
{
    clickFile("b.txt");
    find<QListWidget>("File1")->setCurrentRow(0); // a.txt, as the arrow keys would
    click("Command5");
    EXPECT_EQ(form->analysisState().DataFilePath, nativePath(base() + "/a.txt").toStdString());
    EXPECT_EQ(text("Text3"), QStringLiteral("a.txt"));
}

TEST_F(ChooserTest, EnterInTheFileListTakesTheSelectedFileAsOkDoes)
{
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        startIn(folder.path());
        click("Command3_0");
        clickFile("b.txt");
        key("File1", enter);
        EXPECT_EQ(form->analysisState().DataFilePath, nativePath(base() + "/b.txt").toStdString());
        EXPECT_EQ(text("Text3"), QStringLiteral("b.txt"));
        EXPECT_EQ(shownPages(), QStringList({"Frame2", "Frame9"}));
        EXPECT_EQ(focused(), QStringLiteral("Command3_3")) << "the release pressed no button";
    }
}

TEST_F(ChooserTest, OpeningAFolderMovesTheFileList)
{
    doubleClickFolder("alpha");
    EXPECT_EQ(files(), QStringList({"inside.txt"}));
    EXPECT_EQ(folders().back().trimmed(), QStringLiteral("inner"));
    // Enter opens the folder under the cursor too; an ancestor goes back up.
    auto* tree = find<QTreeWidget>("Dir1");
    tree->setCurrentItem(folderItem(QFileInfo(folder.path()).fileName()));
    key("Dir1", Qt::Key_Return);
    EXPECT_EQ(files(), QStringList({"a.txt", "b.txt"}));
    doubleClickFolder("alpha");
    doubleClickFile("inside.txt");
    EXPECT_EQ(form->analysisState().DataFilePath, nativePath(base() + "/alpha/inside.txt").toStdString());
    EXPECT_EQ(shownPages(), QStringList({"Frame2", "Frame9"}));
}

// A folder opened after it has gone is refused and the lists stay; the listed folder
// gone is told when it is read again, and the lists climb out of it.
TEST_F(ChooserTest, AFolderThatHasGoneIsToldAndTheListsAgree)
{
    const auto gone = [this](const QString& name) {
        return ShownMessage{"The folder " + nativePath(base() + "/" + name) + " cannot be read.", "Error"};
    };
    ASSERT_TRUE(QDir(folder.path() + "/beta").removeRecursively());
    doubleClickFolder("beta");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], gone("beta"));
    EXPECT_EQ(files(), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(folders().back().trimmed(), QStringLiteral("beta"));

    doubleClickFolder("alpha");
    ASSERT_TRUE(QDir(folder.filePath("alpha")).removeRecursively());
    doubleClickFolder("alpha");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1], gone("alpha"));
    EXPECT_EQ(files(), QStringList({"a.txt", "b.txt"}));
    EXPECT_TRUE(folders().back().endsWith(QFileInfo(folder.path()).fileName())) << "no subfolders left";
    click("Command5");
    EXPECT_EQ(form->analysisState().DataFilePath, nativePath(base() + "/").toStdString());
}

TEST_F(ChooserTest, ChoosingADriveMovesFoldersAndFilesToItsRoot)
{
    auto* drive = find<QComboBox>("Drive1");
    ASSERT_EQ(drive->itemText(0), nativePath(QDir::rootPath()));
    // The user picks the root drive (activated is the signal of a user's pick).
    drive->setCurrentIndex(0);
    emit drive->activated(0);
    EXPECT_EQ(folders().front(), nativePath(QDir::rootPath()));
    EXPECT_EQ(folders().size(), 1 + QDir::root().entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    EXPECT_EQ(files(), QDir::root().entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name));
    // OK with no file selected at a root: one separator, no name.
    click("Command5");
    EXPECT_EQ(form->analysisState().DataFilePath, nativePath(QDir::rootPath()).toStdString());
    EXPECT_EQ(text("Text3"), QString());
}

TEST_F(ChooserTest, OkWithNoFileSelectedGivesTheFolderAndASeparator)
{
    click("Command5");
    EXPECT_EQ(form->analysisState().DataFilePath, nativePath(base() + "/").toStdString());
}

TEST_F(ChooserTest, ASecondVisitStartsWhereTheFirstEnded)
{
    doubleClickFolder("alpha");
    clickFile("inside.txt");
    click("Command5");
    click("Command3_3");
    click("Command6");
    click("Command3_5");
    ASSERT_EQ(messages.shown.size(), 1u); // one value is too few: back at the start
    click("Command3_0");
    EXPECT_EQ(text("Text3"), QString());
    EXPECT_EQ(files(), QStringList({"inside.txt"}));
}

// Files and folders made or removed while the program runs show when the page is shown
// again, and on a double click of the folder being listed; the selection stays on the
// file it was on while that file is there.
TEST_F(ChooserTest, TheListsAreReadAgainOnEachVisitAndOnADoubleClickOfTheFolder)
{
    clickFile("b.txt");
    click("Command5");
    click("Command3_3");
    click("Command6");
    click("Command3_5");
    ASSERT_EQ(messages.shown.size(), 1u); // one value is too few: back at the start
    makeFile("c.txt");
    ASSERT_TRUE(QFile::remove(folder.filePath("a.txt")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("gamma"));
    click("Command3_0");
    EXPECT_EQ(files(), QStringList({"b.txt", "c.txt"}));
    EXPECT_EQ(folders().back().trimmed(), QStringLiteral("gamma"));
    EXPECT_EQ(selectedFile(), QStringLiteral("b.txt"));
    EXPECT_EQ(text("Text3"), QString());

    makeFile("d.txt");
    doubleClickFolder(QFileInfo(folder.path()).fileName());
    EXPECT_EQ(files(), QStringList({"b.txt", "c.txt", "d.txt"}));
    EXPECT_EQ(selectedFile(), QStringLiteral("b.txt"));
    ASSERT_TRUE(QFile::remove(folder.filePath("b.txt")));
    doubleClickFolder(QFileInfo(folder.path()).fileName());
    EXPECT_EQ(files(), QStringList({"c.txt", "d.txt"}));
    EXPECT_EQ(selectedFile(), QString());
    EXPECT_EQ(messages.shown.size(), 1u) << lastMessageText().toStdString();
}

TEST_F(ChooserTest, ALongNameCutShortInTheListShowsWholeInItsTooltip)
{
    const QString name = QString(60, QLatin1Char('n')) + QStringLiteral(".txt");
    makeFile(name);
    startIn(folder.path());
    click("Command3_0");
    auto* list = find<QListWidget>("File1");
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    const QRect row = list->visualItemRect(items.front());
    ASSERT_LT(list->viewport()->width(), list->fontMetrics().horizontalAdvance(name)) << "not cut short";
    QHelpEvent help(QEvent::ToolTip, row.center(), list->viewport()->mapToGlobal(row.center()));
    QApplication::sendEvent(list->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), name);
    QToolTip::hideText();
}

// The name box shows a long name with letters left out of its middle, none cut at the
// edge, and the whole name as its tooltip; what the readers are given is the whole name.
TEST_F(ChooserTest, ALongNameInTheNameBoxIsShortenedWholeLettersOnly)
{
    const QString name = QStringLiteral("recording_of_the_whole_week_") + QString(40, QLatin1Char('w'))
        + QStringLiteral("_end.txt");
    makeFile(name);
    startIn(folder.path());
    click("Command3_0");
    clickFile(name);
    auto* box = find<QPlainTextEdit>("Text3");
    const QString shown = text("Text3");
    const QFontMetrics metrics = box->fontMetrics();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("recording_"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("_end.txt"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(metrics.horizontalAdvance(shown), box->viewport()->width() - 2);
    EXPECT_EQ(box->document()->lineCount(), 1);
    EXPECT_EQ(box->toolTip(), name);

    click("Command5");
    EXPECT_EQ(form->analysisState().DataFilePath, nativePath(base() + "/" + name).toStdString());
    EXPECT_EQ(text("Text3"), shown);
}

} // namespace

} // namespace korvel::test
