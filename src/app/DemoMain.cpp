// The demonstration walk for the documentation: `korvel-demo FILE` opens the window
// with the real platform services and walks the wizard through its own buttons to the
// results of FILE (one cycle; time marks when its first line holds two numbers, else
// values at 60-minute spacing; threshold ticked), so that docs/make-screenshots can
// photograph the results pages. It is built beside the window program and never
// installed, so the installed program carries no test events.

#include "kit/WindowDriver.h"
#include "kit/WizardRoads.h"
#include "wizard/DesktopWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace {

bool firstLineHasTwoFields(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
        if (!line.isEmpty())
            return line.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts).size() >= 2;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    korvel::SetDesktopApplicationIdentity();

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        qCritical("usage: korvel-demo FILE");
        return 2;
    }
    const QString demoFile = QFileInfo(arguments.at(1)).absoluteFilePath();
    // The data file page starts in the program's current folder.
    QDir::setCurrent(QFileInfo(demoFile).absolutePath());

    korvel::DesktopWindow window;
    korvel::Form1& form = window.form();
    form.show();
    QTimer::singleShot(0, &form, [&form, demoFile] {
        korvel::kit::WindowDriver driver(form);
        korvel::kit::WalkToResults(driver, QFileInfo(demoFile).fileName(), firstLineHasTwoFields(demoFile));
    });
    return app.exec();
}
