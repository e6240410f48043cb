/*
 * Gives the application its identity and joins Form1 to the desktop's services. The message
 * service gets its parent window last, once the form exists.
 */
#include "wizard/DesktopWindow.h"

#include "wizard/Version.h"

#include <QApplication>
#include <QIcon>

namespace korvel {

void SetDesktopApplicationIdentity()
{
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setApplicationVersion(QStringLiteral(KORVEL_VERSION));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/korvel/icon.xpm")));
}

DesktopWindow::DesktopWindow()
    : m_form({m_messages, m_exit, m_printer, m_clipboard})
{
    m_messages.setParentWindow(&m_form);
}

} // namespace korvel
