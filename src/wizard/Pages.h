#pragma once
// The controls of every page, typed, found once in the built catalogue. A control that
// the catalogue lacks, or that was built as another kind, stops the window from being
// built at all (MissingControl names it), in every build: no action meets a null.
//
// Members keep the catalogue's names; group members carry their index (Command3_5 is
// Command3(5)). Pages are also addressed by PageId, for the tables of page changes.

#include <array>
#include <stdexcept>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace korvel {

class BuiltControls;
class FolderTree;
class MultiLineBox;

class MissingControl : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

enum class PageId
{
    Frame1 = 1,
    Frame2,
    Frame3,
    Frame4,
    Frame5,
    Frame6,
    Frame7,
    Frame8,
    Frame9,
    Frame10,
    Frame11,
    Frame12
};

// "Source of data"
struct SourcePage
{
    QWidget* Frame1;
    QPushButton* Command3_0; // "Load data from disk"
    QPushButton* Command3_1; // "Enter data manually"
};

// "Structure of data"
struct StructurePage
{
    QWidget* Frame2;
    QPushButton* Command3_2; // "File contains times and data"
    QPushButton* Command3_3; // "File contains data only"
};

// "Period of cycle"
struct PeriodPage
{
    QWidget* Frame3;
    MultiLineBox* Text1;
};

// "Number of cycles"
struct CyclesPage
{
    QWidget* Frame4;
    QPushButton* Command3_4; // "More than one cycle"
    QPushButton* Command3_5; // "One cycle"
};

// "Confirm parameters", with the waiting notice over it.
struct ConfirmPage
{
    QWidget* Frame5;
    QLineEdit* Text2_0; // mean
    QLineEdit* Text2_1; // amplitude
    QCheckBox* Check1;
    QLabel* Label15;
    QLineEdit* Text10; // criterion, percent
    QLabel* Label16;
    QPushButton* Command1;
    MultiLineBox* Text5;
};

// "Results"
struct ResultsPage
{
    QWidget* Frame6;
    QLabel* Label3;
    QPushButton* Command4;
};

// The data file chooser.
struct ChooserPage
{
    QWidget* Frame7;
    QComboBox* Drive1;
    FolderTree* Dir1;
    QListWidget* File1;
    MultiLineBox* Text3;
    QPushButton* Command5;
};

// Spacing in minutes and the clock time of the first value.
struct SpacingPage
{
    QWidget* Frame8;
    QLineEdit* Text4;
    QLineEdit* Text11;
    QPushButton* Command6;
};

// The graph and the next steps.
struct GraphPage
{
    QWidget* Frame10;
    QLabel* Label17;
    QLabel* Picture1;
    QPushButton* Command2_0; // "Start a whole new analysis"
    QPushButton* Command2_1; // "Same parameters, new file"
    QLabel* Label6_1;
    QPushButton* Command3_6; // copy the graph
};

// Cycles to average and to skip.
struct AveragingPage
{
    QWidget* Frame11;
    QLineEdit* Text6;
    QLineEdit* Text7;
    QPushButton* Command7;
};

// Manual entry.
struct ManualEntryControls
{
    QWidget* Frame12;
    MultiLineBox* Text8;
    MultiLineBox* Text9;
    QListWidget* List1;
    QListWidget* List2;
    QLabel* Label12;
    QLabel* Label13;
    QPushButton* Command8;
    QPushButton* Command9;
};

struct Pages
{
    SourcePage source;
    StructurePage structure;
    PeriodPage period;
    CyclesPage cycles;
    ConfirmPage confirm;
    ResultsPage results;
    ChooserPage chooser;
    SpacingPage spacing;
    QWidget* Frame9; // the blank right-hand page
    GraphPage graph;
    AveragingPage averaging;
    ManualEntryControls manualEntry;

    QWidget* frame(PageId id) const;
    // Command3(0) to Command3(6), by index.
    std::array<QPushButton*, 7> command3() const;
};

// Throws MissingControl naming the first control that is missing or of another kind.
Pages FindPages(const BuiltControls& controls);

} // namespace korvel
