// The file chooser's OK and the two file readers: the readers of the core read and
// summarise; the window shows their messages and makes the page changes each outcome
// calls for.

#include "data/MultiCycleReader.h"
#include "data/SingleCycleReader.h"
#include "wizard/FileChooser.h"
#include "wizard/Form1.h"
#include "wizard/TextConversion.h"

#include <QApplication>
#include <QDir>

namespace korvel {

void Form1::Command5_Click()
{
    const QString folder = m_chooser->filePath();
    const QString name = m_chooser->selectedFileName();
    const QString separator = QDir::separator();
    m_state.DataFilePath
        = (folder.endsWith(separator) ? folder + name : folder + separator + name).toStdString();
    m_chooser->setPickedName(name);
    if (!m_state.SameParameters) {
        showControl("Frame2");
        hideControl("Frame7");
        showControl("Frame9");
        focus("Command3_3");
        return;
    }
    if (m_state.CycleMode == CycleMode::SeveralCycles)
        Command7_Click();
    else
        SingleCycleReader();
}

bool Form1::showReaderMessages(const ReadingResult& result)
{
    for (const Message& message : result.messages)
        m_services.messages.showMessage(fromStd(message.text), fromStd(message.title));
    if (result.outcome != ReadOutcome::FatalDataError)
        return false;
    FatalDataError();
    return true;
}

void Form1::showSummary(const ReadingResult& result)
{
    if (result.summaryTexts) {
        setBoxText("Text2_0", fromStd(result.summaryTexts->mean));
        setBoxText("Text2_1", fromStd(result.summaryTexts->amplitude));
    }
}

void Form1::runAnalysisFromReader()
{
    control("Frame5")->repaint();
    RunAnalysis();
}

void Form1::focusAfterRefusal(const QPointer<QWidget>& focusedBefore)
{
    if (focusedBefore && focusedBefore->isVisible())
        focusedBefore->setFocus(Qt::OtherFocusReason);
    else
        focus("Command3_0");
}

void Form1::SingleCycleReader()
{
    // Hiding a page moves Qt's focus on at once; the refusals need where it was.
    const QPointer<QWidget> focusedBefore = QApplication::focusWidget();
    try {
        // Before the file is read: whatever the file holds, the averaging page offers
        // one cycle afterwards.
        setBoxText("Text6", QStringLiteral("1"));
        const ReadingResult result = korvel::SingleCycleReader(
            m_state, {boxString("Text1"), boxString("Text4"), m_chooser->pickedName().toStdString()});
        if (showReaderMessages(result))
            return;
        switch (result.outcome) {
        case ReadOutcome::Completed:
            showSummary(result);
            hideControls({"Frame3", "Frame4"});
            showControl("Frame5");
            if (m_state.SameParameters)
                runAnalysisFromReader();
            else
                focus("Command1");
            break;
        case ReadOutcome::TooFewPoints:
            hideControls({"Frame3", "Frame4", "Frame11", "Frame7"});
            showControl("Frame1");
            focusAfterRefusal(focusedBefore);
            break;
        default: // a time mark out of range, a second clock wrap
            hideControls({"Frame3", "Frame4"});
            showControl("Frame1");
            focusAfterRefusal(focusedBefore);
            break;
        }
    } catch (...) {
        FatalDataError();
    }
}

void Form1::Command7_Click()
{
    const QPointer<QWidget> focusedBefore = QApplication::focusWidget();
    try {
        const ReadingResult result
            = korvel::MultiCycleReader(m_state,
                                       {boxString("Text1"), boxString("Text4"), boxString("Text6"),
                                        boxString("Text7"), m_chooser->pickedName().toStdString()});
        if (showReaderMessages(result))
            return;
        switch (result.outcome) {
        case ReadOutcome::InvalidCycleCounts:
            m_services.messages.beep();
            focus("Text6");
            break;
        case ReadOutcome::Completed:
            showSummary(result);
            hideControls({"Frame3", "Frame4", "Frame11"});
            showControl("Frame5");
            if (m_state.SameParameters)
                runAnalysisFromReader();
            else
                focus("Command1");
            hideControl("Frame9");
            break;
        case ReadOutcome::TooFewPoints:
            hideControls({"Frame3", "Frame4", "Frame11", "Frame7"});
            showControl("Frame1");
            focusAfterRefusal(focusedBefore);
            break;
        default: // more points than the program holds
            hideControls({"Frame3", "Frame4", "Frame11"});
            showControl("Frame1");
            focusAfterRefusal(focusedBefore);
            break;
        }
    } catch (...) {
        FatalDataError();
    }
}

} // namespace korvel
