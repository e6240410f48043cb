#pragma once
// The real platform services: QMessageBox, QApplication::beep, the default QPrinter,
// the system clipboard, and ending the process.

#include "wizard/PlatformServices.h"

#include <QWidget>

namespace korvel {

// The text as a message box shows it: each CR LF or LF CR pair, and a lone CR or LF,
// becomes one "\n"; nothing else changes.
QString MessageBoxText(const QString& text);

class QtMessageService : public MessageService
{
public:
    explicit QtMessageService(QWidget* parentWindow = nullptr)
        : m_parent(parentWindow)
    {
    }
    void setParentWindow(QWidget* window) { m_parent = window; }
    void showMessage(const QString& text, const QString& title) override;
    bool askYesNo(const QString& text, const QString& title) override;
    void beep() override;

private:
    QWidget* m_parent;
};

class QtProgramExit : public ProgramExit
{
public:
    void endProgram(int exitCode) override;
};

// Prints on the system's default printer, with no dialog. Reports "no printer is
// installed" when there is none.
class SystemPrinter : public PrinterService
{
public:
    QString printText(const QString& text) override;
};

class SystemClipboard : public ClipboardService
{
public:
    QString putImage(const QImage& image) override;
};

} // namespace korvel
