// The wizard's own steps: start-up, the option buttons, the spacing page, the
// criterion row, the two remembering boxes, and the fatal end.

#include "data/ReadingResult.h"
#include "state/NumberFormat.h"
#include "wizard/FileChooser.h"
#include "wizard/Form1.h"
#include "wizard/TextConversion.h"

#include <cmath>
#include <QLocale>

namespace korvel {

namespace {

const char* const WaitingNotice = "\r\n\r\nProcessing data.\r\nPlease wait.";

} // namespace

void Form1::Form_Activate()
{
    showControl("Frame1");
    showControl("Frame9");
    m_state.PeriodText = "24";
    m_state.SpacingHours = 0.1;
    setBoxText("Text5", QString::fromLatin1(WaitingNotice));
    focus("Command3_0");
}

void Form1::Command3_Click(int index)
{
    try {
        switch (index) {
        case 0: // "Load data from disk"
            m_state.DataSource = DataSource::Disk;
            hideControl("Frame1");
            m_chooser->clearPickedName();
            hideControl("Frame9");
            showControl("Frame7");
            m_chooser->enter();
            break;
        case 1: // "Enter data manually"
            PrepareManualEntry();
            break;
        case 2: // "File contains times and data"
            m_state.HasTimeMarks = true;
            setBoxText("Text1", fromStd(m_state.PeriodText));
            hideControl("Frame2");
            showControl("Frame3");
            showControl("Frame4");
            focus("Text1");
            break;
        case 3: { // "File contains data only"
            m_state.HasTimeMarks = false;
            hideControl("Frame2");
            showControl("Frame8");
            QString minutes = fromStd(NumberText(60 * m_state.SpacingHours));
            minutes.replace(QLatin1Char('.'), QLocale().decimalPoint());
            setBoxText("Text4", minutes);
            focus("Text4");
            break;
        }
        case 4: // "More than one cycle"
            if (m_state.HasTimeMarks) {
                const Message refusal = ReaderMessages::severalCyclesOfTimeMarks();
                m_services.messages.showMessage(fromStd(refusal.text), fromStd(refusal.title));
                break;
            }
            m_state.CycleMode = CycleMode::SeveralCycles;
            hideControl("Frame3");
            hideControl("Frame4");
            showControl("Frame11");
            focus("Text6");
            break;
        case 5: // "One cycle"
            SingleCycleReader();
            break;
        case 6: // the copy button of the graph page
            CopyGraph();
            break;
        default:
            break;
        }
    } catch (...) {
        FatalDataError();
    }
}

void Form1::Command2_Click(int index)
{
    switch (index) {
    case 0: // "Start a whole new analysis"
        m_state.SameParameters = false;
        hideControl("Frame10");
        showControl("Frame9");
        hideControl("Frame6");
        showControl("Frame1");
        focus("Command3_0");
        break;
    case 1: // "Same parameters, new file"
        m_state.SameParameters = true;
        hideControl("Frame6");
        m_chooser->clearPickedName();
        hideControl("Frame10");
        showControl("Frame7");
        m_chooser->enter();
        break;
    default:
        break;
    }
}

void Form1::Command6_Click()
{
    setBoxText("Text1", fromStd(m_state.PeriodText));
    hideControl("Frame8");
    showControl("Frame3");
    showControl("Frame4");
    showControl("Frame9");
    focus("Text1");
}

void Form1::Check1_Click()
{
    // The decision looks at the criterion box alone.
    const bool shown = !control("Text10")->isHidden();
    for (const char* name : {"Text10", "Label15", "Label16"})
        control(name)->setVisible(!shown);
}

void Form1::Text1_LostFocus()
{
    m_state.PeriodText = boxString("Text1");
}

// Text that is not a finite number in the user's locale (an empty box included) leaves
// SpacingHours as it was: the page offers the last good spacing again next time.
void Form1::Text4_LostFocus()
{
    bool ok = false;
    const double minutes = QLocale().toDouble(boxText("Text4").trimmed(), &ok);
    if (ok && std::isfinite(minutes))
        m_state.SpacingHours = minutes / 60.0;
}

void Form1::FatalDataError()
{
    const Message fatal = ReaderMessages::fatalDataError();
    m_services.messages.showMessage(fromStd(fatal.text), fromStd(fatal.title));
    m_services.exit.endProgram(1);
}

} // namespace korvel
