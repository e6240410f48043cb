// The analysis run's window steps, the results pages, printing and copying.

#include "analysis/AnalysisRun.h"
#include "output/GraphPrimitives.h"
#include "output/qt/GraphRenderer.h"
#include "state/Errors.h"
#include "state/NumberFormat.h"
#include "wizard/Form1.h"
#include "wizard/GraphView.h"
#include "wizard/LineBreaks.h"
#include "wizard/MultiLineBox.h"
#include "wizard/TextConversion.h"

#include <exception>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korvel {

namespace {
// The report as Label3 shows it. A "File:" line wider than the label would run past its
// edge, a letter cut in half there: it loses letters from its middle instead, and the
// label's tooltip gives the line whole. The printed report keeps the whole name.
void showReport(QLabel& label, const QString& display, bool fromFile)
{
    const qsizetype lineEnd = display.indexOf(QLatin1Char('\n'));
    const QString fileLine = fromFile ? display.left(lineEnd) : QString();
    const int width = label.contentsRect().width() - 2 * label.margin();
    const QString shown = label.fontMetrics().elidedText(fileLine, Qt::ElideMiddle, width);
    label.setText(fromFile ? shown + display.mid(fileLine.size()) : display);
    label.setToolTip(fileLine);
}
} // namespace

// From the OK button the readers' fatal path does not apply: a series the analysis
// cannot take (a period or spacing of 0, say) is told, and the wizard leads back to
// where it can be mended.
void Form1::Command1_Click()
{
    const bool frame9Shown = !m_pages.Frame9->isHidden();
    try {
        RunAnalysis();
    } catch (const AnalysisError& error) {
        returnAfterRefusal(QString::fromUtf8(error.what()), error.figure(), frame9Shown);
    } catch (const std::exception& error) {
        returnAfterRefusal(QString::fromUtf8(error.what()), RefusedFigure::Data, frame9Shown);
    } catch (...) {
        returnAfterRefusal(QString(), RefusedFigure::Data, frame9Shown);
    }
}

void Form1::RunAnalysis()
{
    // The window is not repainted while the search runs: the notice is painted now.
    showAndRepaint(m_pages.Frame9);
    showAndRepaint(m_pages.confirm.Text5);
    if (m_state.HasTimeMarks)
        m_pages.spacing.Text4->setText(fromStd(NumberText(TimeMarksIntervalMinutes)));
    // What the first-point box still holds from an earlier values-only analysis does not
    // apply to time marks.
    const double firstPoint = FirstPointHoursUsed(m_state.HasTimeMarks, figureOf(m_pages.spacing.Text11));
    const AnalysisInputs inputs{figureOf(m_pages.period.Text1),
                                figureOf(m_pages.spacing.Text4),
                                firstPoint,
                                m_pages.confirm.Check1->isChecked(),
                                figureOf(m_pages.confirm.Text10),
                                textOf(m_pages.confirm.Text10)};
    const AnalysisResult result = m_computation(m_state, inputs);
    m_graph->setImage(RenderGraph(DrawGraph(m_state, result.fit), devicePixelRatioF()));
    ShowResults(result);
}

void Form1::ShowResults(const AnalysisResult& result)
{
    const bool fromFile = m_state.DataSource == DataSource::Disk;
    m_report = fromStd(result.report);
    showReport(*m_pages.results.Label3, DisplayBreaks(m_report), fromFile);
    m_pages.graph.Label17->setText(fromStd(result.graphCaption));
    hidePage(PageId::Frame9);
    showPage(PageId::Frame10);
    m_pages.graph.Command2_1->setVisible(fromFile);
    m_pages.graph.Label6_1->setVisible(fromFile);
    m_pages.confirm.Text5->hide();
    hidePage(PageId::Frame5);
    showPage(PageId::Frame6);
    focus(m_pages.graph.Command2_0);
}

void Form1::PrintResults()
{
    const QString error = m_services.printer.printText(m_report);
    if (!error.isEmpty())
        m_services.messages.showMessage(error, QStringLiteral("Error"));
}

void Form1::CopyGraph()
{
    const QString error = m_services.clipboard.putImage(m_graph->image());
    if (!error.isEmpty())
        m_services.messages.showMessage(error, QStringLiteral("Error"));
}

} // namespace korvel
