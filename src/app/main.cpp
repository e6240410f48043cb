// The window program: the real platform services and the window. It takes no options.

#include "wizard/DesktopWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    korvel::SetDesktopApplicationIdentity();

    korvel::DesktopWindow window;
    window.form().show();
    return app.exec();
}
