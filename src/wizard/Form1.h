#pragma once
// The window "Acrophase": the wizard pages built from the catalogue, the analysis
// state they share, and the actions run by the window's and the controls' events.
// Each action takes its steps in a fixed order, the page changes included: what it
// shows, hides and focuses, and which action it runs next, is written out in its body.
//
// The actions are split over files by job: Form1.cpp (building, wiring, events),
// Form1Navigation.cpp, Form1Readers.cpp, Form1Results.cpp, Form1AnalysisRefusal.cpp,
// Form1ManualEntry.cpp and Form1Menus.cpp. Message boxes, the beep, ending the program, the printer and the
// clipboard go through the platform services handed in, which the window does not own.

#include "analysis/AnalysisRun.h"
#include "state/AnalysisState.h"
#include "state/Errors.h"
#include "wizard/ManualEntryPage.h"
#include "wizard/Pages.h"
#include "wizard/PlatformServices.h"
#include "wizard/ReaderSteps.h"

#include <functional>
#include <initializer_list>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <vector>

class QLineEdit;

namespace korvel {

struct ReadingResult;
class FileChooser;
class GraphView;

class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    // The computation RunAnalysis makes between the wait notice and the results. A test
    // wraps it to look at the window while it runs, or to make it refuse.
    using AnalysisComputation = std::function<AnalysisResult(const AnalysisState&, const AnalysisInputs&)>;

    // Throws MissingControl when the catalogue lacks a control the actions use.
    explicit Form1(const PlatformServices& services, AnalysisComputation computation = &korvel::RunAnalysis,
                   QWidget* parent = nullptr);
    ~Form1() override;

    const AnalysisState& analysisState() const { return m_state; }
    // The results text as composed, with its CR/LF characters (Label3 shows each
    // pair as one line break).
    const QString& reportText() const { return m_report; }
    // The retained graph of the last analysis.
    const QImage& graphImage() const;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up, once, when the window first comes up: the start page, the first
    // period and spacing, the waiting notice.
    void Form_Activate();
    // The " >" buttons of the option pages and the copy button, by index; runs under
    // FatalDataError.
    void Command3_Click(int index);
    // The next-step buttons of the graph page, by index.
    void Command2_Click(int index);
    // OK of the spacing page: on to the period and the number of cycles.
    void Command6_Click();
    // Every change of "Compute also threshold" by the user shows or hides the
    // criterion row.
    void Check1_Click();
    // The period box keeps its text as typed, for the pages that show it again.
    void Text1_LostFocus();
    // The spacing box's minutes, read in the user's locale, become SpacingHours.
    void Text4_LostFocus();

    // The steps of the option buttons (Form1Navigation.cpp).
    void LoadFromDisk(); // Command3(0)
    void TimesAndData(); // Command3(2)
    void DataOnly(); // Command3(3)
    void MoreThanOneCycle(); // Command3(4)
    void StartWholeNewAnalysis(); // Command2(0)
    void SameParametersNewFile(); // Command2(1)
    // Frame7 shown after the left page was hidden: the chooser's last step on entry.
    void enterChooser();

    // OK of the file chooser, or a double click on a file: composes DataFilePath and
    // goes on to "Structure of data", or straight to a reader for the same parameters.
    void Command5_Click();
    // "One cycle": reads one cycle of the file; runs under FatalDataError.
    void SingleCycleReader();
    // OK of the averaging page: averages the cycles of the file; under FatalDataError.
    void Command7_Click();

    // OK of "Confirm parameters": runs the analysis. A refusal is told, and the wizard goes
    // back to the page that holds the figure to correct (Form1AnalysisRefusal.cpp).
    void Command1_Click();
    // The wait notice, the analysis, the graph, then ShowResults. Throws what the
    // analysis throws; the caller decides what a failure means.
    void RunAnalysis();
    // Shows the report and the graph and switches to the results pages.
    void ShowResults(const AnalysisResult& result);
    // Print button: the report on the default printer.
    void PrintResults();
    // Copy button: the graph on the clipboard.
    void CopyGraph();

    // The manual entry page (Command3(1), key releases, mouse presses, OK, Cancel).
    void PrepareManualEntry();
    void CommitEntry(Column column);
    void DeleteEntry(Column column);
    void LoadEntry(Column column);
    void AcceptManualData();
    void CancelManualEntry();

    void Menu_Help_Click();
    void Menu_About_Click();
    void Menu_Exit_Click();

    // The failure that ends the program: its message, then the end. The action that
    // calls it returns at once.
    void FatalDataError();

    // Building and wiring (Form1.cpp, Form1Menus.cpp).
    void wireControls();
    void buildMenus();
    // Centres the window, its title bar and borders included, on its screen.
    void centreOnScreen();
    // Centres it once more the first time its frame is known.
    void centreWithFrameOnce();

    // Reader outcomes (Form1Readers.cpp): the messages, then the step of ReaderStepFor.
    // focusedBefore is the control that had the focus when the reader started.
    void followReading(FileReader reader, const ReadingResult& result,
                       const QPointer<QWidget>& focusedBefore);
    // Messages in order; true when the outcome was fatal (already handled).
    bool showReaderMessages(const ReadingResult& result);
    void showSummary(const SummaryTexts& texts);
    // After a refused analysis from OK: the wait notice hidden, the message, then the
    // page of the refused figure with the focus in its box. frame9Shown: whether the
    // blank right-hand page was shown before the analysis (Confirm keeps it so).
    void returnAfterRefusal(const QString& reason, RefusedFigure figure, bool frame9Shown);
    void returnToTheData(); // the figure refused is the data itself
    void returnToTheFigure(RefusedFigure figure); // a typed figure other than the criterion
    // After a reader's refusal, back at "Source of data": the focus stays on the control
    // that had it while that control is still shown (the data file page left open on the
    // "Same parameters" road), else it goes to "Load data from disk".
    void focusAfterRefusal(const QPointer<QWidget>& focusedBefore);

    // Pages by id; several in the order given.
    void showPage(PageId page);
    void showPages(std::initializer_list<PageId> pages); // in the order given
    // Shown and painted at once, as the window is not repainted while an action runs.
    static void showAndRepaint(QWidget* control);
    void hidePage(PageId page);
    void hidePages(const std::vector<PageId>& pages);
    static void focus(QWidget* control);
    void showMessage(const Message& message);
    // The texts of the boxes (multi-line boxes with CR LF breaks), as the core reads them.
    static std::string textOf(const QLineEdit* box);
    static std::string textOf(const MultiLineBox* box);
    // Their figures: the texts read as typed numbers.
    static double figureOf(const QLineEdit* box);
    static double figureOf(const MultiLineBox* box);

    PlatformServices m_services;
    AnalysisComputation m_computation;
    AnalysisState m_state;
    Pages m_pages;
    FileChooser* m_chooser = nullptr;
    ManualEntryPage* m_manualEntry = nullptr;
    GraphView* m_graph = nullptr;
    QString m_report;
    bool m_activated = false;
    bool m_centredWithFrame = false;
};

} // namespace korvel
