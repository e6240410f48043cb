#include "kit/WizardRoads.h"

#include "kit/WindowDriver.h"

namespace korvel::kit {

namespace {

const QString SixtyMinutes = QStringLiteral("60");

} // namespace

bool ChooseFile(WindowDriver& driver, const QString& fileName)
{
    return driver.click(QStringLiteral("Command3_0")) && driver.clickFile(fileName)
        && driver.click(QStringLiteral("Command5"));
}

bool ValuesOnlyToPeriod(WindowDriver& driver, const QString& fileName, const QString& spacing)
{
    return ChooseFile(driver, fileName) && driver.click(QStringLiteral("Command3_3"))
        && driver.type(QStringLiteral("Text4"), spacing) && driver.click(QStringLiteral("Command6"));
}

bool ReadOneCycleOfValues(WindowDriver& driver, const QString& fileName, const QString& spacing)
{
    return ValuesOnlyToPeriod(driver, fileName, spacing) && driver.click(QStringLiteral("Command3_5"));
}

bool ReadTimedFile(WindowDriver& driver, const QString& fileName)
{
    return ChooseFile(driver, fileName) && driver.click(QStringLiteral("Command3_2"))
        && driver.click(QStringLiteral("Command3_5"));
}

bool WholeWizard(WindowDriver& driver, const QString& fileName)
{
    return ReadOneCycleOfValues(driver, fileName, SixtyMinutes) && driver.click(QStringLiteral("Command1"));
}

bool SameParametersNewFile(WindowDriver& driver, const QString& fileName)
{
    return driver.click(QStringLiteral("Command2_1")) && driver.doubleClickFile(fileName);
}

bool WalkToResults(WindowDriver& driver, const QString& fileName, bool timeMarks)
{
    if (!ChooseFile(driver, fileName))
        return false;
    const bool structure = timeMarks
        ? driver.click(QStringLiteral("Command3_2"))
        : driver.click(QStringLiteral("Command3_3")) && driver.setText(QStringLiteral("Text4"), SixtyMinutes)
            && driver.click(QStringLiteral("Command6"));
    return structure && driver.click(QStringLiteral("Command3_5")) && driver.click(QStringLiteral("Check1"))
        && driver.click(QStringLiteral("Command1"));
}

} // namespace korvel::kit
