/*
 * Walks the wizard by control names in chains of &&, so that the first step to fail ends the road
 * and its reason stays in the driver, not overwritten by later steps.
 */
#include "SoakRoads.h"

#include "WindowDriver.h"

namespace korvel::soak {

bool WholeWizard(WindowDriver& driver, const QString& fileName)
{
    return driver.click(QStringLiteral("Command3_0")) && driver.clickFile(fileName)
        && driver.click(QStringLiteral("Command5")) && driver.click(QStringLiteral("Command3_3"))
        && driver.type(QStringLiteral("Text4"), QStringLiteral("60"))
        && driver.click(QStringLiteral("Command6")) && driver.click(QStringLiteral("Command3_5"))
        && driver.click(QStringLiteral("Command1"));
}

bool SameParametersNewFile(WindowDriver& driver, const QString& fileName)
{
    return driver.click(QStringLiteral("Command2_1")) && driver.doubleClickFile(fileName);
}

} // namespace korvel::soak
