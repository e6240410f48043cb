// The file chooser's OK and the two file readers: the readers of the core read and
// summarise, the method's first step standardises what they read at once after them;
// the window shows their messages and makes the page changes each outcome calls for
// (ReaderSteps.h).

#include "input/MultiCycleReader.h"
#include "input/SingleCycleReader.h"
#include "pipeline/MethodReading.h"
#include "wizard/FileChooser.h"
#include "wizard/Form1.h"
#include "wizard/MultiLineBox.h"
#include "wizard/TextConversion.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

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
        showPage(PageId::Frame2);
        hidePage(PageId::Frame7);
        showPage(PageId::Frame9);
        focus(m_pages.structure.Command3_3);
        return;
    }
    if (m_state.CycleMode == CycleMode::SeveralCycles)
        Command7_Click();
    else
        SingleCycleReader();
}

void Form1::SingleCycleReader()
{
    // Hiding a page moves Qt's focus on at once; the refusals need where it was.
    const QPointer<QWidget> focusedBefore = QApplication::focusWidget();
    try {
        // Step 2 of the reading, before the file is read: whatever the file holds, the
        // averaging page offers one cycle afterwards.
        m_pages.averaging.Text6->setText(QStringLiteral("1"));
        const SingleCycleInput input{figureOf(m_pages.period.Text1), figureOf(m_pages.spacing.Text4),
                                     m_chooser->pickedName().toStdString()};
        ReadingResult result = korvel::SingleCycleReader(m_state, input);
        PrepareMethodFromReading(result, m_state);
        followReading(FileReader::OneCycle, result, focusedBefore);
    } catch (...) {
        FatalDataError();
    }
}

void Form1::Command7_Click()
{
    const QPointer<QWidget> focusedBefore = QApplication::focusWidget();
    try {
        const MultiCycleInput input{figureOf(m_pages.period.Text1), figureOf(m_pages.spacing.Text4),
                                    figureOf(m_pages.averaging.Text6), figureOf(m_pages.averaging.Text7),
                                    m_chooser->pickedName().toStdString()};
        ReadingResult result = korvel::MultiCycleReader(m_state, input);
        PrepareMethodFromReading(result, m_state);
        followReading(FileReader::Averaging, result, focusedBefore);
    } catch (...) {
        FatalDataError();
    }
}

void Form1::followReading(FileReader reader, const ReadingResult& result,
                          const QPointer<QWidget>& focusedBefore)
{
    if (showReaderMessages(result))
        return;
    const ReaderStep& step = ReaderStepFor(reader, result.outcome);
    switch (step.next) {
    case AfterReading::BeepAtCycles:
        m_services.messages.beep();
        focus(m_pages.averaging.Text6);
        break;
    case AfterReading::Confirm:
        if (result.summaryTexts)
            showSummary(*result.summaryTexts);
        hidePages(step.hidden);
        showPage(PageId::Frame5);
        if (m_state.SameParameters) {
            // Any failure of the analysis started by a reader is fatal.
            m_pages.confirm.Frame5->repaint();
            RunAnalysis();
        } else {
            focus(m_pages.confirm.Command1);
        }
        if (step.hideBlankPage)
            hidePage(PageId::Frame9);
        break;
    case AfterReading::BackToStart:
        hidePages(step.hidden);
        showPage(PageId::Frame1);
        focusAfterRefusal(focusedBefore);
        break;
    }
}

bool Form1::showReaderMessages(const ReadingResult& result)
{
    for (const Message& message : result.messages)
        showMessage(message);
    if (result.outcome != ReadOutcome::FatalDataError)
        return false;
    FatalDataError();
    return true;
}

void Form1::showSummary(const SummaryTexts& texts)
{
    m_pages.confirm.Text2_0->setText(fromStd(texts.mean));
    m_pages.confirm.Text2_1->setText(fromStd(texts.amplitude));
}

void Form1::focusAfterRefusal(const QPointer<QWidget>& focusedBefore)
{
    if (focusedBefore && focusedBefore->isVisible())
        focusedBefore->setFocus(Qt::OtherFocusReason);
    else
        focus(m_pages.source.Command3_0);
}

} // namespace korvel
