// The manual entry page's actions: the models of the two columns change, the page
// shows them again, and the window tells refusals and moves the focus.

#include "wizard/Form1.h"
#include "wizard/MultiLineBox.h"
#include "wizard/TextConversion.h"

#include <QListWidget>

namespace korvel {

void Form1::PrepareManualEntry()
{
    m_state.DataSource = DataSource::Keyboard;
    m_state.HasTimeMarks = true;
    hideControl("Frame1");
    for (Column c : {Column::Times, Column::Values}) {
        m_manualEntry->column(c).Prepare();
        m_manualEntry->showColumn(c);
    }
    showControl("Frame3");
    showControl("Frame12");
    setBoxText("Text1", fromStd(m_state.PeriodText));
    focus("Text8");
}

void Form1::CommitEntry(Column column)
{
    m_manualEntry->takeEditText(column);
    // The period as the box holds it now, not as it was last stored.
    const CommitResult result
        = korvel::CommitEntry(m_manualEntry->column(column), column == Column::Times, boxString("Text1"));
    // A refusal is told first: the box still shows what was typed until the message
    // has been answered.
    if (result.message)
        m_services.messages.showMessage(fromStd(result.message->text), fromStd(result.message->title));
    m_manualEntry->showColumn(column);
    if (result.outcome == CommitOutcome::TimeNotBelowPeriod)
        focus("Text1");
}

void Form1::DeleteEntry(Column column)
{
    // The model's selection follows the list's, by mouse or keyboard.
    if (!m_manualEntry->column(column).Delete())
        return;
    m_manualEntry->showColumn(column);
    m_manualEntry->editBox(column)->setFocus(Qt::OtherFocusReason);
}

void Form1::LoadEntry(Column column)
{
    m_manualEntry->column(column).Load();
    m_manualEntry->showColumn(column);
}

void Form1::AcceptManualData()
{
    const AcceptResult result = korvel::AcceptManualData(m_manualEntry->column(Column::Times),
                                                         m_manualEntry->column(Column::Values), m_state);
    if (result.message)
        m_services.messages.showMessage(fromStd(result.message->text), fromStd(result.message->title));
    switch (result.outcome) {
    case AcceptOutcome::ColumnsDiffer:
        focus("List1");
        return;
    case AcceptOutcome::TooFewPairs:
    case AcceptOutcome::AllValuesEqual:
        return;
    case AcceptOutcome::Accepted:
        break;
    }
    hideControl("Frame3");
    hideControl("Frame12");
    if (result.summaryTexts) {
        setBoxText("Text2_0", fromStd(result.summaryTexts->mean));
        setBoxText("Text2_1", fromStd(result.summaryTexts->amplitude));
    }
    showControl("Frame5");
    focus("Command1");
}

void Form1::CancelManualEntry()
{
    if (!m_services.messages.askYesNo(QStringLiteral("Discard data?"), QStringLiteral("Query")))
        return;
    hideControl("Frame3");
    hideControl("Frame12");
    showControl("Frame1");
    focus("Command3_0");
}

} // namespace korvel
