#pragma once
// Recording stand-ins for the platform services, so that the real window runs
// headless without blocking: boxes are recorded (questions answered from a queue),
// the end of the program is recorded, printer and clipboard record or fail on request.
// The window tests and the soak run the window with these.

#include "analysis/AnalysisRun.h"
#include "state/Errors.h"
#include "wizard/PlatformServices.h"

#include <deque>
#include <functional>
#include <optional>
#include <QImage>
#include <QString>
#include <vector>

namespace korvel::kit {

struct ShownMessage
{
    QString text;
    QString title;
    bool question = false;
    bool operator==(const ShownMessage&) const = default;
};

class RecordingMessages : public MessageService
{
public:
    void showMessage(const QString& text, const QString& title) override
    {
        shown.push_back({text, title});
        if (whileShown)
            whileShown();
    }
    bool askYesNo(const QString& text, const QString& title) override
    {
        shown.push_back({text, title, true});
        const bool yes = !answers.empty() && answers.front();
        if (!answers.empty())
            answers.pop_front();
        return yes;
    }
    void beep() override { ++beeps; }

    std::vector<ShownMessage> shown;
    // Runs while a box is open: what the window shows behind it at that moment.
    std::function<void()> whileShown;
    std::deque<bool> answers; // for askYesNo; No when empty (the default button)
    int beeps = 0;
};

class RecordingExit : public ProgramExit
{
public:
    void endProgram(int exitCode) override { codes.push_back(exitCode); }
    std::vector<int> codes;
};

class RecordingPrinter : public PrinterService
{
public:
    QString printText(const QString& text) override
    {
        documents.push_back(text);
        return error;
    }
    std::vector<QString> documents;
    QString error; // returned by every call
};

class RecordingClipboard : public ClipboardService
{
public:
    QString putImage(const QImage& image) override
    {
        images.push_back(image);
        return error;
    }
    std::vector<QImage> images;
    QString error;
};

// The window's analysis, with a look at the window before it computes, or a refusal
// in its place.
class InterceptedAnalysis
{
public:
    AnalysisResult operator()(const AnalysisState& state, const AnalysisInputs& inputs) const
    {
        if (whileRunning)
            whileRunning();
        if (refusal)
            throw *refusal;
        return RunAnalysis(state, inputs);
    }
    std::function<void()> whileRunning;
    std::optional<AnalysisError> refusal;
};

} // namespace korvel::kit
