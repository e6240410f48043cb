#pragma once
// Platform services that never block, for driving the window unattended: a message box
// is counted and its text kept (any box during the soak means a run went wrong), the
// end of the program is recorded, the printer and the clipboard accept everything.

#include "wizard/PlatformServices.h"

#include <optional>
#include <QImage>
#include <QString>

namespace korvel::soak {

class CountingMessages : public MessageService
{
public:
    void showMessage(const QString& text, const QString& title) override { keep(text, title); }
    bool askYesNo(const QString& text, const QString& title) override
    {
        keep(text, title);
        return false; // the default button
    }
    void beep() override { ++count; }

    long count = 0; // boxes and beeps
    QString last; // "title: text" of the last box

private:
    void keep(const QString& text, const QString& title)
    {
        ++count;
        last = title + QStringLiteral(": ") + text;
    }
};

class RecordingExit : public ProgramExit
{
public:
    void endProgram(int exitCode) override { code = exitCode; }
    std::optional<int> code;
};

class AcceptingPrinter : public PrinterService
{
public:
    QString printText(const QString&) override { return {}; }
};

class AcceptingClipboard : public ClipboardService
{
public:
    QString putImage(const QImage&) override { return {}; }
};

} // namespace korvel::soak
