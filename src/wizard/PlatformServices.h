#pragma once
// The platform services that block or leave the process, each behind a small
// interface, so that tests drive the real window with recording fakes.

#include <QImage>
#include <QString>

namespace korvel {

// Modal message boxes with no icon, and the system beep.
class MessageService
{
public:
    virtual ~MessageService() = default;
    // Text, title, one OK button. Returns when the box is closed.
    virtual void showMessage(const QString& text, const QString& title) = 0;
    // Yes and No, No being the default. True for Yes.
    virtual bool askYesNo(const QString& text, const QString& title) = 0;
    virtual void beep() = 0;
};

// Ends the program at once (after FatalDataError's message, or Exit).
class ProgramExit
{
public:
    virtual ~ProgramExit() = default;
    virtual void endProgram(int exitCode) = 0;
};

// The default printer. Returns an empty string on success, else what went wrong.
class PrinterService
{
public:
    virtual ~PrinterService() = default;
    virtual QString printText(const QString& text) = 0;
};

// The system clipboard. Returns an empty string on success, else what went wrong.
class ClipboardService
{
public:
    virtual ~ClipboardService() = default;
    virtual QString putImage(const QImage& image) = 0;
};

// The set handed to Form1; it owns none of them.
struct PlatformServices
{
    MessageService& messages;
    ProgramExit& exit;
    PrinterService& printer;
    ClipboardService& clipboard;
};

} // namespace korvel
