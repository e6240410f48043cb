// The window program: the real platform services and the window.
//
// One hidden option serves the documentation only: `--demo-results FILE` walks the
// wizard through its own buttons to the results of FILE (one cycle; time marks when
// its first line holds two numbers, else values at 60-minute spacing; threshold
// ticked), so that docs/make-screenshots can photograph the results pages. The
// program itself takes no options.

#include "kit/WindowDriver.h"
#include "kit/WizardRoads.h"
#include "wizard/Form1.h"
#include "wizard/QtServices.h"
#include "wizard/Version.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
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
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/korvel/icon.xpm")));

    QString demoFile;
    const QStringList arguments = QApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--demo-results"));
        at >= 0 && at + 1 < arguments.size()) {
        demoFile = QFileInfo(arguments.at(at + 1)).absoluteFilePath();
        // The data file page starts in the program's current folder.
        QDir::setCurrent(QFileInfo(demoFile).absolutePath());
    }

    korvel::QtMessageService messages;
    korvel::QtProgramExit exit;
    korvel::SystemPrinter printer;
    korvel::SystemClipboard clipboard;
    korvel::Form1 form({messages, exit, printer, clipboard});
    messages.setParentWindow(&form);
    form.show();
    if (!demoFile.isEmpty()) {
        QTimer::singleShot(0, &form, [&form, demoFile] {
            korvel::kit::WindowDriver driver(form);
            korvel::kit::WalkToResults(driver, QFileInfo(demoFile).fileName(),
                                       firstLineHasTwoFields(demoFile));
        });
    }
    return app.exec();
}
