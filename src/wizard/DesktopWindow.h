#pragma once
// The window program as it runs on a desktop: the application's name, version and icon,
// and Form1 on the real platform services, its message boxes parented to it. Shared by
// the installed program and the documentation's demonstration walk.

#include "wizard/Form1.h"
#include "wizard/QtServices.h"

namespace korvel {

// Names the running QApplication "Korvel" with this build's version and the window icon.
void SetDesktopApplicationIdentity();

class DesktopWindow
{
public:
    DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    Form1& form() { return m_form; }

private:
    // Declared before the form, which keeps references to them.
    QtMessageService m_messages;
    QtProgramExit m_exit;
    SystemPrinter m_printer;
    SystemClipboard m_clipboard;
    Form1 m_form;
};

} // namespace korvel
