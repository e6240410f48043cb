// The data file page: drives, folders and files chained, and the path OK composes.

#include "WizardFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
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
        for (const char* name : {"b.txt", "a.txt", ".hidden.txt", "alpha/inside.txt"}) {
            QFile file(root.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("1\r\n");
        }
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
    clickFile("b.txt");
    EXPECT_EQ(text("Text3"), QStringLiteral("b.txt"));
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

TEST_F(ChooserTest, AFolderThatHasGoneIsRefusedAndTheListsStay)
{
    ASSERT_TRUE(QDir(folder.path() + "/beta").removeRecursively());
    doubleClickFolder("beta");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              (ShownMessage{"The folder " + nativePath(base() + "/beta") + " cannot be read.", "Error"}));
    EXPECT_EQ(files(), QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(folders().back().trimmed(), QStringLiteral("beta"));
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

} // namespace

} // namespace korvel::test
