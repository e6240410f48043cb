// What the window does when the machine says no: a printer or clipboard that fails, a
// folder or drive that cannot be read in the data file page, the manual entry limit.
// Each is told in a message, and afterwards the window goes on to a result.

#include "wizard/ManualEntryPage.h"
#include "WizardFixture.h"

#include <functional>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <unistd.h>

namespace korvel::test {

namespace {

// --- Printer and clipboard ---------------------------------------------------------

struct OutputFailure
{
    const char* name;
    const char* button;
    QString error; // what the service reports
};

void PrintTo(const OutputFailure& row, std::ostream* os)
{
    *os << row.name;
}

class OutputFailureTest : public WizardTest, public ::testing::WithParamInterface<OutputFailure>
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        readOneCycleOfValues("hourly.txt", "60");
        click("Command1");
        ASSERT_EQ(shownPages(), QStringList({"Frame6", "Frame10"}));
    }
    QString& serviceError()
    {
        return GetParam().button == QString("Command4") ? printer.error : clipboard.error;
    }
    std::size_t delivered() const
    {
        return GetParam().button == QString("Command4") ? printer.documents.size() : clipboard.images.size();
    }
};

TEST_P(OutputFailureTest, IsToldAndTheNextTryWorks)
{
    const OutputFailure& row = GetParam();
    const QString report = form->reportText();
    serviceError() = row.error;
    click(row.button);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (ShownMessage{row.error, "Error"}));
    EXPECT_EQ(shownPages(), QStringList({"Frame6", "Frame10"}));
    EXPECT_EQ(form->reportText(), report);
    EXPECT_TRUE(exit.codes.empty());

    // The printer is back (or the clipboard free): the same button now delivers.
    serviceError().clear();
    click(row.button);
    EXPECT_EQ(messages.shown.size(), 1u);
    ASSERT_EQ(delivered(), 2u);
    if (row.button == QString("Command4"))
        EXPECT_EQ(printer.documents.back(), report);
    else
        EXPECT_EQ(clipboard.images.back(), form->graphImage());

    // And a whole new analysis can start from here.
    click("Command2_0");
    readOneCycleOfValues("hourly18.txt", "60");
    click("Command1");
    EXPECT_EQ(shownPages(), QStringList({"Frame6", "Frame10"}));
    EXPECT_NE(form->reportText(), report);
}

INSTANTIATE_TEST_SUITE_P(Results, OutputFailureTest,
                         ::testing::Values(OutputFailure{"NoPrinter", "Command4", "No printer is installed."},
                                           OutputFailure{"PrinterError", "Command4",
                                                         "The printer reported an error: out of paper."},
                                           OutputFailure{"ClipboardRefused", "Command3_6",
                                                         "The clipboard cannot be opened."}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Data file page ----------------------------------------------------------------

class ChooserFailureTest;

struct ChooserFailure
{
    const char* name;
    bool needsPermissions; // root reads every folder: such a row is skipped for root
    std::function<void(ChooserFailureTest&)> spoilAndChoose;
    std::function<QString(const ChooserFailureTest&)> message;
};

void PrintTo(const ChooserFailure& row, std::ostream* os)
{
    *os << row.name;
}

// A folder of its own holding the hourly fixture and a subfolder to spoil, and a
// second folder that stands for a mounted medium in the drive list.
class ChooserFailureTest : public WizardTest, public ::testing::WithParamInterface<ChooserFailure>
{
public:
    void SetUp() override
    {
        WizardTest::SetUp();
        ASSERT_TRUE(folder.isValid() && medium.isValid());
        ASSERT_TRUE(QFile::copy(FixtureDir() + "/hourly.txt", folder.filePath("hourly.txt")));
        ASSERT_TRUE(QDir(folder.path()).mkpath("locked"));
        startIn(folder.path());
        click("Command3_0");
        ASSERT_TRUE(shown("Frame7"));
    }
    void TearDown() override
    {
        QFile::setPermissions(folder.filePath("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WizardTest::TearDown();
    }

    QStringList files() const
    {
        QStringList out;
        auto* list = find<QListWidget>("File1");
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }
    QStringList folders() const
    {
        QStringList out;
        for (QTreeWidgetItemIterator it(find<QTreeWidget>("Dir1")); *it; ++it)
            out.append((*it)->text(0));
        return out;
    }
    void doubleClickFolder(const QString& name)
    {
        auto* tree = find<QTreeWidget>("Dir1");
        const auto items = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1);
        const QPoint at = tree->visualItemRect(items.front()).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    // The medium shows in the drive list, as once it was inserted.
    void insertMedium()
    {
        find<QComboBox>("Drive1")->addItem(QDir::toNativeSeparators(medium.path()), medium.path());
    }
    // Chooses the last drive of the list with the keyboard.
    void chooseLastDrive()
    {
        auto* drive = find<QComboBox>("Drive1");
        drive->setFocus();
        QTest::keyClick(drive, Qt::Key_End);
    }
    QString nativeIn(const QString& name) const
    {
        return QDir::toNativeSeparators(QFileInfo(folder.path()).canonicalFilePath() + "/" + name);
    }

    QTemporaryDir folder;
    QTemporaryDir medium;
};

TEST_P(ChooserFailureTest, IsRefusedTheListsAgreeAndAFileCanStillBeRead)
{
    const ChooserFailure& row = GetParam();
    if (row.needsPermissions && geteuid() == 0)
        GTEST_SKIP() << "root reads folders whatever their permissions";
    const QStringList filesBefore = files();
    const QStringList foldersBefore = folders();
    const QString driveBefore = find<QComboBox>("Drive1")->currentText();

    row.spoilAndChoose(*this);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (ShownMessage{row.message(*this), "Error"}));
    EXPECT_EQ(files(), filesBefore);
    EXPECT_EQ(folders(), foldersBefore);
    EXPECT_EQ(find<QComboBox>("Drive1")->currentText(), driveBefore);
    EXPECT_TRUE(shown("Frame7"));
    EXPECT_TRUE(exit.codes.empty());

    clickFile("hourly.txt");
    click("Command5");
    click("Command3_3");
    type("Text4", "60");
    click("Command6");
    click("Command3_5");
    click("Command1");
    EXPECT_TRUE(shown("Frame6") && shown("Frame10"));
    EXPECT_TRUE(form->reportText().startsWith("File: HOURLY.TXT")) << form->reportText().toStdString();
}

QString lockedFolderMessage(const ChooserFailureTest& t)
{
    return "The folder " + t.nativeIn("locked") + " cannot be read.";
}

INSTANTIATE_TEST_SUITE_P(
    Chooser, ChooserFailureTest,
    ::testing::Values(ChooserFailure{"FolderWithoutReadPermission", true,
                                     [](ChooserFailureTest& t) {
                                         ASSERT_TRUE(QFile::setPermissions(t.folder.filePath("locked"),
                                                                           QFile::Permissions()));
                                         t.doubleClickFolder("locked");
                                     },
                                     lockedFolderMessage},
                      // As root a folder cannot be locked: it goes away while it is listed instead.
                      ChooserFailure{"FolderRemovedWhileListed", false,
                                     [](ChooserFailureTest& t) {
                                         ASSERT_TRUE(QDir(t.folder.filePath("locked")).removeRecursively());
                                         t.doubleClickFolder("locked");
                                     },
                                     lockedFolderMessage},
                      ChooserFailure{"DriveRemovedWhileListed", false,
                                     [](ChooserFailureTest& t) {
                                         t.insertMedium();
                                         ASSERT_TRUE(t.medium.remove());
                                         t.chooseLastDrive();
                                     },
                                     [](const ChooserFailureTest& t) {
                                         return "The drive " + QDir::toNativeSeparators(t.medium.path())
                                             + " cannot be read.";
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Manual entry ------------------------------------------------------------------

class ManualLimitTest : public WizardTest
{
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        click("Command3_1");
        ASSERT_TRUE(shown("Frame12"));
        page = form->findChild<ManualEntryPage*>();
        ASSERT_TRUE(page);
    }
    int count(const QString& list) const { return find<QListWidget>(list)->count(); }
    // Commits entries straight into the column's model: typing thousands of them through
    // the boxes would only repeat what the typed entries below show.
    void fill(Column c, int entries, const std::function<double(int)>& entry)
    {
        for (int i = 0; i < entries; ++i)
            page->column(c).Commit(entry(i));
        page->showColumn(c);
    }

    ManualEntryPage* page = nullptr;
};

// The arrays hold MaxPoints + 1 pairs: a further entry is refused with a message and
// the column stays as it was; entries can still be replaced and deleted, and the full
// columns are analysed.
TEST_F(ManualLimitTest, AFullColumnRefusesMoreAndStaysUsable)
{
    const int pairs = MaxPoints + 1;
    fill(Column::Times, pairs, [](int i) { return (i % 240) * 0.1; });
    fill(Column::Values, pairs - 1, [](int i) { return i % 17; });
    QTest::keyClicks(widget("Text9"), "3");
    key("Text9", Qt::Key_Return);
    ASSERT_TRUE(messages.shown.empty()) << lastMessageText().toStdString();
    EXPECT_EQ(text("Label13"), QStringLiteral("Value: 4801"));

    for (const char* box : {"Text8", "Text9"}) {
        QTest::keyClicks(widget(box), "7");
        key(box, Qt::Key_Return);
    }
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const ShownMessage& message : messages.shown)
        EXPECT_EQ(
            message,
            (ShownMessage{"This program has a limit of 4801 data pairs; no more can be entered.", "Error"}));
    EXPECT_EQ(count("List1"), pairs + 1);
    EXPECT_EQ(count("List2"), pairs + 1);
    EXPECT_EQ(text("Text8"), QString());
    EXPECT_EQ(text("Text9"), QString());
    EXPECT_EQ(text("Label12"), QStringLiteral("Time: 4801"));

    // A committed entry can still be replaced, and one deleted to make room.
    pressListRow("List2", 0);
    type("Text9", "23");
    key("Text9", Qt::Key_Return);
    EXPECT_EQ(find<QListWidget>("List2")->item(0)->text(), QStringLiteral("23"));
    widget("List2")->setFocus();
    key("List2", Qt::Key_Delete);
    EXPECT_EQ(count("List2"), pairs);
    QTest::keyClicks(widget("Text9"), "5");
    key("Text9", Qt::Key_Return);
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(count("List2"), pairs + 1);

    click("Command8");
    EXPECT_EQ(messages.shown.size(), 2u) << lastMessageText().toStdString();
    EXPECT_EQ(form->analysisState().PointCount, pairs);
    click("Command1");
    EXPECT_TRUE(shown("Frame6") && shown("Frame10"));
    EXPECT_EQ(messages.shown.size(), 2u) << lastMessageText().toStdString();
}

} // namespace

} // namespace korvel::test
