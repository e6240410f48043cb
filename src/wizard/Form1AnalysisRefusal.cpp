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
    hideControl("Text5");
    control("Frame9")->setVisible(frame9Shown);
    m_services.messages.showMessage(refusalText(reason), QStringLiteral("Error"));
    if (figure == RefusedFigure::Criterion) {
        focus("Text10");
        return;
    }

    const bool typedData = m_state.DataSource != DataSource::Disk;
    const bool spacingPage = !typedData && m_state.HasTimeMarks != 1;
    hideControl("Frame5");
    if (figure == RefusedFigure::Data) {
        if (typedData) {
            showControls({"Frame3", "Frame12", "Frame9"});
            focus("List1");
        } else {
            hideControl("Frame9");
            m_chooser->clearPickedName();
            showControl("Frame7");
            m_chooser->enter();
            focus("File1");
        }
        return;
    }
    if (spacingPage && figure != RefusedFigure::Period) {
        showControls({"Frame8", "Frame9"});
        focus(figure == RefusedFigure::FirstPoint ? "Text11" : "Text4");
        return;
    }
    showControls({"Frame3", typedData ? "Frame12" : "Frame4", "Frame9"});
    focus("Text1");
}

} // namespace korvel
