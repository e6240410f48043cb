// Where a refused analysis leads: back to the page that holds the figure to correct,
// with the focus in its box, so that every road goes on from there.
//
//   criterion            "Confirm parameters" stays; the criterion box
//   period (any road)    the period page: with "Number of cycles" for a file, with the
//                        entry columns for typed data; the period box
//   spacing, first point the spacing page of a values-only file (its OK leads on to the
//   or the two together  period page); the spacing or the first-point box
//   the data             the entry columns for typed data (the time list), the data
//                        file page for a file (the file list)
//
// With time marks the period is the only figure typed on the road, so a refusal of the
// period and interval together leads to the period page.

#include "wizard/FileChooser.h"
#include "wizard/Form1.h"
#include "wizard/MultiLineBox.h"

#include <QLineEdit>
#include <QListWidget>

namespace korvel {

namespace {

QString refusalText(QString reason)
{
    if (reason.isEmpty())
        return QStringLiteral("The analysis cannot be run.");
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return QStringLiteral("The analysis cannot be run: ") + reason;
}

} // namespace

void Form1::returnAfterRefusal(const QString& reason, RefusedFigure figure, bool frame9Shown)
{
    m_pages.confirm.Text5->hide();
    m_pages.Frame9->setVisible(frame9Shown);
    m_services.messages.showMessage(refusalText(reason), QStringLiteral("Error"));
    if (figure == RefusedFigure::Criterion) {
        focus(m_pages.confirm.Text10);
        return;
    }
    hidePage(PageId::Frame5);
    if (figure == RefusedFigure::Data)
        returnToTheData();
    else
        returnToTheFigure(figure);
}

void Form1::returnToTheData()
{
    if (m_state.DataSource != DataSource::Disk) {
        showPages({PageId::Frame3, PageId::Frame12, PageId::Frame9});
        focus(m_pages.manualEntry.List1);
        return;
    }
    hidePage(PageId::Frame9);
    m_chooser->clearPickedName();
    enterChooser();
    focus(m_pages.chooser.File1);
}

void Form1::returnToTheFigure(RefusedFigure figure)
{
    const bool typedData = m_state.DataSource != DataSource::Disk;
    const bool spacingPage = !typedData && !m_state.HasTimeMarks;
    if (spacingPage && figure != RefusedFigure::Period) {
        showPages({PageId::Frame8, PageId::Frame9});
        focus(figure == RefusedFigure::FirstPoint ? m_pages.spacing.Text11 : m_pages.spacing.Text4);
        return;
    }
    showPages({PageId::Frame3, typedData ? PageId::Frame12 : PageId::Frame4, PageId::Frame9});
    focus(m_pages.period.Text1);
}

} // namespace korvel
