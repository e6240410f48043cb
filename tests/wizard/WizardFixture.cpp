#include "WizardFixture.h"

#include "wizard/MultiLineBox.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace korvel::test {

namespace {

// One application for the whole test program.
class QtEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "wizard_test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const Environment
    = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

QString FixtureDir()
{
    return QStringLiteral(KORVEL_TEST_DATA "/wizard");
}

void WizardTest::SetUp()
{
    savedCurrent = QDir::currentPath();
    startIn(FixtureDir());
}

void WizardTest::startIn(const QString& folder)
{
    form.reset();
    QDir::setCurrent(folder);
    form = std::make_unique<Form1>(
        PlatformServices{messages, exit, printer, clipboard},
        [this](const AnalysisState& state, const AnalysisInputs& inputs) { return analysis(state, inputs); });
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

void WizardTest::TearDown()
{
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a top-level window outlived the test";
    QDir::setCurrent(savedCurrent);
}

QWidget* WizardTest::widget(const QString& name) const
{
    return find<QWidget>(name);
}

void WizardTest::click(const QString& name)
{
    QWidget* w = widget(name);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->isVisible()) << name.toStdString() << " is not visible";
    QTest::mouseClick(w, Qt::LeftButton);
}

void WizardTest::type(const QString& name, const QString& text)
{
    QWidget* w = widget(name);
    ASSERT_TRUE(w);
    QWidget* target = w;
    if (auto* box = qobject_cast<QAbstractScrollArea*>(w))
        target = box->viewport();
    QTest::mouseClick(target, Qt::LeftButton);
    ASSERT_TRUE(w->hasFocus()) << name.toStdString();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, text);
}

void WizardTest::key(const QString& name, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(widget(name), k, modifiers);
}

QString WizardTest::text(const QString& name) const
{
    QWidget* w = widget(name);
    if (auto* box = qobject_cast<MultiLineBox*>(w))
        return box->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    ADD_FAILURE() << name.toStdString() << " has no text";
    return {};
}

bool WizardTest::shown(const QString& name) const
{
    QWidget* w = widget(name);
    return w && !w->isHidden();
}

QStringList WizardTest::shownPages() const
{
    QStringList pages;
    for (int i = 1; i <= 12; ++i) {
        const QString name = QStringLiteral("Frame%1").arg(i);
        if (shown(name))
            pages.append(name);
    }
    return pages;
}

QString WizardTest::focused() const
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

namespace {

QPoint rowCentre(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    EXPECT_EQ(items.size(), 1) << text.toStdString();
    if (items.isEmpty())
        return {};
    list->scrollToItem(items.front());
    return list->visualItemRect(items.front()).center();
}

} // namespace

void WizardTest::clickFile(const QString& fileName)
{
    auto* list = find<QListWidget>(QStringLiteral("File1"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, fileName));
}

void WizardTest::doubleClickFile(const QString& fileName)
{
    auto* list = find<QListWidget>(QStringLiteral("File1"));
    const QPoint at = rowCentre(list, fileName);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void WizardTest::pressListRow(const QString& name, int row)
{
    auto* list = find<QListWidget>(name);
    ASSERT_LT(row, list->count());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void WizardTest::chooseFile(const QString& fileName)
{
    click(QStringLiteral("Command3_0"));
    clickFile(fileName);
    click(QStringLiteral("Command5"));
}

void WizardTest::valuesOnlyToPeriod(const QString& fileName, const QString& spacing)
{
    chooseFile(fileName);
    click(QStringLiteral("Command3_3"));
    type(QStringLiteral("Text4"), spacing);
    click(QStringLiteral("Command6"));
}

void WizardTest::readOneCycleOfValues(const QString& fileName, const QString& spacing)
{
    valuesOnlyToPeriod(fileName, spacing);
    click(QStringLiteral("Command3_5"));
}

void WizardTest::readTimedFile(const QString& fileName)
{
    chooseFile(fileName);
    click(QStringLiteral("Command3_2"));
    click(QStringLiteral("Command3_5"));
}

void WizardTest::typeEntries(const QString& box, const QStringList& entries)
{
    for (const QString& entry : entries) {
        QTest::keyClicks(widget(box), entry);
        key(box, Qt::Key_Return);
    }
}

} // namespace korvel::test
