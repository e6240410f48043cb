// The wizard's own steps: start-up, the option buttons, the spacing page, the
// criterion row, the two remembering boxes, and the fatal end.

#include "input/ReadingResult.h"
#include "state/NumberFormat.h"
#include "wizard/FileChooser.h"
#include "wizard/Form1.h"
#include "wizard/MultiLineBox.h"
#include "wizard/TextConversion.h"

#include <array>
#include <cmath>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace korvel {

namespace {

const char* const WaitingNotice = "\r\n\r\nProcessing data.\r\nPlease wait.";

// The message of FatalDataError, before the program ends.
const Message FatalDataMessage{"CORRUPT DATA!\n\rProgram will be terminated.", "Fatal Error"};

using Action = void (Form1::*)();

} // namespace

void Form1::Form_Activate()
{
    showPage(PageId::Frame1);
    showPage(PageId::Frame9);
    m_state.PeriodText = "24";
    m_state.SpacingHours = 0.1;
    m_pages.confirm.Text5->setText(QString::fromLatin1(WaitingNotice));
    focus(m_pages.source.Command3_0);
}

void Form1::Command3_Click(int index)
{
    static constexpr std::array<Action, 7> Actions{
        &Form1::LoadFromDisk,     &Form1::PrepareManualEntry, &Form1::TimesAndData, &Form1::DataOnly,
        &Form1::MoreThanOneCycle, &Form1::SingleCycleReader,  &Form1::CopyGraph};
    if (index < 0 || index >= static_cast<int>(Actions.size()))
        return;
    try {
        (this->*Actions[static_cast<std::size_t>(index)])();
    } catch (...) {
        FatalDataError();
    }
}

void Form1::Command2_Click(int index)
{
    static constexpr std::array<Action, 2> Actions{&Form1::StartWholeNewAnalysis,
                                                   &Form1::SameParametersNewFile};
    if (index >= 0 && index < static_cast<int>(Actions.size()))
        (this->*Actions[static_cast<std::size_t>(index)])();
}

void Form1::LoadFromDisk()
{
    m_state.DataSource = DataSource::Disk;
    hidePage(PageId::Frame1);
    m_chooser->clearPickedName();
    hidePage(PageId::Frame9);
    enterChooser();
}

void Form1::TimesAndData()
{
    m_state.HasTimeMarks = true;
    m_pages.period.Text1->setText(fromStd(m_state.PeriodText));
    hidePage(PageId::Frame2);
    showPage(PageId::Frame3);
    showPage(PageId::Frame4);
    focus(m_pages.period.Text1);
}

void Form1::DataOnly()
{
    m_state.HasTimeMarks = false;
    hidePage(PageId::Frame2);
    showPage(PageId::Frame8);
    QString minutes = fromStd(NumberText(60 * m_state.SpacingHours));
    minutes.replace(QLatin1Char('.'), QLocale().decimalPoint());
    m_pages.spacing.Text4->setText(minutes);
    focus(m_pages.spacing.Text4);
}

void Form1::MoreThanOneCycle()
{
    if (m_state.HasTimeMarks) {
        showMessage(ReaderMessages::severalCyclesOfTimeMarks());
        return;
    }
    m_state.CycleMode = CycleMode::SeveralCycles;
    hidePage(PageId::Frame3);
    hidePage(PageId::Frame4);
    showPage(PageId::Frame11);
    focus(m_pages.averaging.Text6);
}

void Form1::StartWholeNewAnalysis()
{
    m_state.SameParameters = false;
    hidePage(PageId::Frame10);
    showPage(PageId::Frame9);
    hidePage(PageId::Frame6);
    showPage(PageId::Frame1);
    focus(m_pages.source.Command3_0);
}

void Form1::SameParametersNewFile()
{
    m_state.SameParameters = true;
    hidePage(PageId::Frame6);
    m_chooser->clearPickedName();
    hidePage(PageId::Frame10);
    enterChooser();
}

void Form1::enterChooser()
{
    showPage(PageId::Frame7);
    m_chooser->enter();
}

void Form1::Command6_Click()
{
    m_pages.period.Text1->setText(fromStd(m_state.PeriodText));
    hidePage(PageId::Frame8);
    showPage(PageId::Frame3);
    showPage(PageId::Frame4);
    showPage(PageId::Frame9);
    focus(m_pages.period.Text1);
}

void Form1::Check1_Click()
{
    // The decision looks at the criterion box alone.
    const ConfirmPage& page = m_pages.confirm;
    const bool shown = !page.Text10->isHidden();
    for (QWidget* w : {static_cast<QWidget*>(page.Text10), static_cast<QWidget*>(page.Label15),
                       static_cast<QWidget*>(page.Label16)})
        w->setVisible(!shown);
}

void Form1::Text1_LostFocus()
{
    m_state.PeriodText = textOf(m_pages.period.Text1);
}

// Text that is not a finite number in the user's locale (an empty box included) leaves
// SpacingHours as it was: the page offers the last good spacing again next time.
void Form1::Text4_LostFocus()
{
    bool ok = false;
    const double minutes = QLocale().toDouble(m_pages.spacing.Text4->text().trimmed(), &ok);
    if (ok && std::isfinite(minutes))
        m_state.SpacingHours = minutes / 60.0;
}

void Form1::FatalDataError()
{
    showMessage(FatalDataMessage);
    m_services.exit.endProgram(1);
}

} // namespace korvel
