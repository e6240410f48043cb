/*
 * Builds a fresh window for each test and turns refused steps into test failures. One QApplication
 * is created before the first test and lives until the last has finished, since widgets cannot
 * exist without it. Each test then gets its own form with a driver bound to it, and the helpers
 * pass their step to that driver and report its failure text. The driver is always dropped before
 * the form it refers to.
 */
#include "WizardFixture.h"

#include "kit/WizardRoads.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace korvel::test {

namespace {

// One application for the whole test program.
class QtEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // QApplication keeps references to argc and argv, so both must outlive it; static storage
        // ensures that.
        static int argc = 1;
        static char name[] = "wizard_test";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

// Registration happens during static initialisation, before the tests run. GoogleTest takes
// ownership of the environment, so it must not be deleted here.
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

// The old driver goes before the old form, and the current folder is set before the new form is
// built, because the data file page starts there.
void WizardTest::startIn(const QString& folder)
{
    driver.reset();
    form.reset();
    QDir::setCurrent(folder);
    form = std::make_unique<Form1>(
        PlatformServices{messages, exit, printer, clipboard},
        [this](const AnalysisState& state, const AnalysisInputs& inputs) { return analysis(state, inputs); });
    driver.emplace(*form);
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

void WizardTest::TearDown()
{
    driver.reset();
    form.reset();
    // Objects given to deleteLater would otherwise still wait for an event loop and be counted as
    // surviving windows below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a top-level window outlived the test";
    QDir::setCurrent(savedCurrent);
}

QWidget* WizardTest::widget(const QString& name) const
{
    return find<QWidget>(name);
}

namespace {
std::string why(const kit::WindowDriver& driver)
{
    return driver.failure().toStdString();
}
} // namespace

// ASSERT_TRUE leaves only this helper; the calling test carries on with the failure recorded.
void WizardTest::click(const QString& name)
{
    ASSERT_TRUE(driver->click(name)) << why(*driver);
}

void WizardTest::type(const QString& name, const QString& text)
{
    ASSERT_TRUE(driver->type(name, text)) << why(*driver);
}

void WizardTest::key(const QString& name, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    EXPECT_TRUE(driver->key(name, k, modifiers)) << why(*driver);
}

// A fatal assertion cannot be used in a function that returns a value, so a failed read is
// recorded and an empty string returned.
QString WizardTest::text(const QString& name) const
{
    const std::optional<QString> shownText = driver->text(name);
    if (!shownText)
        ADD_FAILURE() << why(*driver);
    return shownText.value_or(QString());
}

bool WizardTest::shown(const QString& name) const
{
    QWidget* w = widget(name);
    // isHidden looks at the control's own flag, whereas isVisible would also be false whenever a
    // parent page is hidden.
    return w && !w->isHidden();
}

QStringList WizardTest::shownPages() const
{
    return driver->shownPages();
}

QString WizardTest::focused() const
{
    return kit::WindowDriver::focused();
}

void WizardTest::clickFile(const QString& fileName)
{
    EXPECT_TRUE(driver->clickFile(fileName)) << why(*driver);
}

void WizardTest::doubleClickFile(const QString& fileName)
{
    EXPECT_TRUE(driver->doubleClickFile(fileName)) << why(*driver);
}

void WizardTest::pressListRow(const QString& name, int row)
{
    ASSERT_TRUE(driver->pressListRow(name, row)) << why(*driver);
}

void WizardTest::chooseFile(const QString& fileName)
{
    ASSERT_TRUE(kit::ChooseFile(*driver, fileName)) << why(*driver);
}

void WizardTest::valuesOnlyToPeriod(const QString& fileName, const QString& spacing)
{
    ASSERT_TRUE(kit::ValuesOnlyToPeriod(*driver, fileName, spacing)) << why(*driver);
}

void WizardTest::readOneCycleOfValues(const QString& fileName, const QString& spacing)
{
    ASSERT_TRUE(kit::ReadOneCycleOfValues(*driver, fileName, spacing)) << why(*driver);
}

void WizardTest::readTimedFile(const QString& fileName)
{
    ASSERT_TRUE(kit::ReadTimedFile(*driver, fileName)) << why(*driver);
}

void WizardTest::typeEntries(const QString& box, const QStringList& entries)
{
    EXPECT_TRUE(driver->typeEntries(box, entries)) << why(*driver);
}

} // namespace korvel::test
