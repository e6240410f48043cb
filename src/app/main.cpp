// The window program: the real platform services and the window. It takes no options.

#include "wizard/Form1.h"
#include "wizard/QtServices.h"
#include "wizard/Version.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/korvel/icon.xpm")));

    korvel::QtMessageService messages;
    korvel::QtProgramExit exit;
    korvel::SystemPrinter printer;
    korvel::SystemClipboard clipboard;
    korvel::Form1 form({messages, exit, printer, clipboard});
    messages.setParentWindow(&form);
    form.show();
    return app.exec();
}
