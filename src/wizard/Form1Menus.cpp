// The menu bar: "&File" with "E&xit", and "&Help" and "A&bout" as commands on the
// bar itself.

#include "wizard/Form1.h"
#include "wizard/MenuTexts.h"

#include <QMenuBar>

namespace korvel {

// Fills the menu bar and ties each command's triggered signal to a handler that only passes a text
// or an exit status to a platform service, so no command here changes a page or the analysis
// state. The menu bar owns the menu and its actions, so nothing has to be deleted.
void Form1::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("Menu_File"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Menu_Exit"));
    connect(exit, &QAction::triggered, this, &Form1::Menu_Exit_Click);
    QAction* help = menuBar()->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Menu_Help"));
    connect(help, &QAction::triggered, this, &Form1::Menu_Help_Click);
    QAction* about = menuBar()->addAction(QStringLiteral("A&bout"));
    about->setObjectName(QStringLiteral("Menu_About"));
    connect(about, &QAction::triggered, this, &Form1::Menu_About_Click);
}

void Form1::Menu_Help_Click()
{
    m_services.messages.showMessage(HelpText(), QStringLiteral("Help"));
}

void Form1::Menu_About_Click()
{
    m_services.messages.showMessage(AboutText(), QStringLiteral("About"));
}

void Form1::Menu_Exit_Click()
{
    // Status 0 marks an ordinary end; FatalDataError passes 1.
    m_services.exit.endProgram(0);
}

} // namespace korvel
