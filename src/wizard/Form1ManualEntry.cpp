// The manual entry page's actions: the models of the two columns change, the page
// shows them again, and the window tells refusals and moves the focus.

#include "analysis/MethodSeries.h"
#include "wizard/Form1.h"
#include "wizard/MultiLineBox.h"
#include "wizard/TextConversion.h"

#include <QListWidget>
#include <QPushButton>

namespace korvel {

void Form1::PrepareManualEntry()
{
    m_state.DataSource = DataSource::Keyboard;
    m_state.HasTimeMarks = true;
    hidePage(PageId::Frame1);
    for (Column c : {Column::Times, Column::Values}) {
        m_manualEntry->column(c).Prepare();
        m_manualEntry->showColumn(c);
    }
    showPage(PageId::Frame3);
    showPage(PageId::Frame12);
    m_pages.period.Text1->setText(fromStd(m_state.PeriodText));
    focus(m_pages.manualEntry.Text8);
}

void Form1::CommitEntry(Column column)
{
    m_manualEntry->takeEditText(column);
    // The period as the box holds it now, not as it was last stored.
    const CommitResult result = korvel::CommitEntry(m_manualEntry->column(column), column == Column::Times,
                                                    figureOf(m_pages.period.Text1));
    // A refusal is told first: the box still shows what was typed until the message
    // has been answered.
    if (result.message)
        showMessage(*result.message);
    m_manualEntry->showColumn(column);
    if (result.outcome == CommitOutcome::TimeNotBelowPeriod)
        focus(m_pages.period.Text1);
}

void Form1::DeleteEntry(Column column)
{
    // The model's selection follows the list's, by mouse or keyboard.
    if (!m_manualEntry->column(column).Delete())
        return;
    m_manualEntry->showColumn(column);
    focus(m_manualEntry->editBox(column));
}

void Form1::LoadEntry(Column column)
{
    m_manualEntry->column(column).Load();
    m_manualEntry->showColumn(column);
}

void Form1::AcceptManualData()
{
    const AcceptResult result
        = korvel::AcceptManualData(m_manualEntry->column(Column::Times),
                                   m_manualEntry->column(Column::Values), m_state, PrepareMethodSeries);
    if (result.message)
        showMessage(*result.message);
    switch (result.outcome) {
    case AcceptOutcome::ColumnsDiffer:
        focus(m_pages.manualEntry.List1);
        return;
    case AcceptOutcome::TooFewPairs:
    case AcceptOutcome::AllValuesEqual:
        return;
    case AcceptOutcome::Accepted:
        break;
    }
    hidePage(PageId::Frame3);
    hidePage(PageId::Frame12);
    if (result.summaryTexts)
        showSummary(*result.summaryTexts);
    showPage(PageId::Frame5);
    focus(m_pages.confirm.Command1);
}

void Form1::CancelManualEntry()
{
    if (!m_services.messages.askYesNo(QStringLiteral("Discard data?"), QStringLiteral("Query")))
        return;
    hidePage(PageId::Frame3);
    hidePage(PageId::Frame12);
    showPage(PageId::Frame1);
    focus(m_pages.source.Command3_0);
}

} // namespace korvel
