/*
 * Resolves control names into typed pointers, with one findPage() overload per page struct, and
 * gathers them in a Pages value. A single Finder does the lookups and throws at the first failure,
 * so FindPages() returns a full set or none. Pages::frame() and command3() then map page ids and
 * button indexes to the found members. The pointers own nothing and are valid only while the built
 * widgets exist.
 */
#include "wizard/Pages.h"

#include "wizard/FolderTree.h"
#include "wizard/MultiLineBox.h"
#include "wizard/PageBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace korvel {

namespace {

class Finder
{
public:
    explicit Finder(const BuiltControls& controls)
        : m_controls(controls)
    {
    }

    // The member's type says which kind of widget the name must be.
    template <class T>
    void operator()(T*& member, const char* name) const
    {
        // get() gives nullptr both for an unknown name and for a widget of another class, so one
        // test covers both. A Text1 built as a QLineEdit, for example, fails here because its
        // member is a MultiLineBox pointer.
        member = m_controls.get<T>(QString::fromUtf8(name));
        if (!member)
            throw MissingControl(std::string("the window has no control ") + name
                                 + " of the kind its actions use");
    }

private:
    // Held by reference, so a Finder must not outlive the controls; FindPages() keeps its own as a
    // local.
    const BuiltControls& m_controls;
};

} // namespace

namespace {

// The struct's type picks the overload. A control added to a struct needs a line in its overload
// too: without one the member stays null and nothing is thrown.
void findPage(const Finder& find, SourcePage& p)
{
    // A QWidget pointer accepts a widget of any kind, so for frames only the name is really
    // checked.
    find(p.Frame1, "Frame1");
    find(p.Command3_0, "Command3_0");
    find(p.Command3_1, "Command3_1");
}

void findPage(const Finder& find, StructurePage& p)
{
    find(p.Frame2, "Frame2");
    find(p.Command3_2, "Command3_2");
    find(p.Command3_3, "Command3_3");
}

void findPage(const Finder& find, PeriodPage& p)
{
    find(p.Frame3, "Frame3");
    find(p.Text1, "Text1");
}

void findPage(const Finder& find, CyclesPage& p)
{
    find(p.Frame4, "Frame4");
    find(p.Command3_4, "Command3_4");
    find(p.Command3_5, "Command3_5");
}

void findPage(const Finder& find, ConfirmPage& p)
{
    find(p.Frame5, "Frame5");
    // The number in a name says nothing of the kind: Text2_0 and Text10 are single-line boxes,
    // Text5 a multi-line one.
    find(p.Text2_0, "Text2_0");
    find(p.Text2_1, "Text2_1");
    find(p.Check1, "Check1");
    find(p.Label15, "Label15");
    find(p.Text10, "Text10");
    find(p.Label16, "Label16");
    find(p.Command1, "Command1");
    find(p.Text5, "Text5");
}

void findPage(const Finder& find, ResultsPage& p)
{
    find(p.Frame6, "Frame6");
    find(p.Label3, "Label3");
    find(p.Command4, "Command4");
}

void findPage(const Finder& find, ChooserPage& p)
{
    find(p.Frame7, "Frame7");
    find(p.Drive1, "Drive1");
    find(p.Dir1, "Dir1");
    find(p.File1, "File1");
    find(p.Text3, "Text3");
    find(p.Command5, "Command5");
}

void findPage(const Finder& find, SpacingPage& p)
{
    find(p.Frame8, "Frame8");
    find(p.Text4, "Text4");
    find(p.Text11, "Text11");
    find(p.Command6, "Command6");
}

void findPage(const Finder& find, GraphPage& p)
{
    find(p.Frame10, "Frame10");
    find(p.Label17, "Label17");
    // Pictures are built as QLabel, so the kind check cannot tell one from an ordinary label.
    find(p.Picture1, "Picture1");
    find(p.Command2_0, "Command2_0");
    find(p.Command2_1, "Command2_1");
    find(p.Label6_1, "Label6_1");
    find(p.Command3_6, "Command3_6");
}

void findPage(const Finder& find, AveragingPage& p)
{
    find(p.Frame11, "Frame11");
    find(p.Text6, "Text6");
    find(p.Text7, "Text7");
    find(p.Command7, "Command7");
}

// ManualEntryPage's constructor uses these pointers without testing them, relying on the exception
// thrown here.
void findPage(const Finder& find, ManualEntryControls& p)
{
    find(p.Frame12, "Frame12");
    find(p.Text8, "Text8");
    find(p.Text9, "Text9");
    find(p.List1, "List1");
    find(p.List2, "List2");
    find(p.Label12, "Label12");
    find(p.Label13, "Label13");
    find(p.Command8, "Command8");
    find(p.Command9, "Command9");
}

} // namespace

Pages FindPages(const BuiltControls& controls)
{
    const Finder find(controls);
    Pages p{};
    // With several controls missing, the exception names the first in this order.
    findPage(find, p.source);
    findPage(find, p.structure);
    findPage(find, p.period);
    findPage(find, p.cycles);
    findPage(find, p.confirm);
    findPage(find, p.results);
    findPage(find, p.chooser);
    findPage(find, p.spacing);
    // This page has no controls to act on, so its frame is found directly, without a struct.
    find(p.Frame9, "Frame9");
    findPage(find, p.graph);
    findPage(find, p.averaging);
    findPage(find, p.manualEntry);
    return p;
}

QWidget* Pages::frame(PageId id) const
{
    switch (id) {
    case PageId::Frame1:
        return source.Frame1;
    case PageId::Frame2:
        return structure.Frame2;
    case PageId::Frame3:
        return period.Frame3;
    case PageId::Frame4:
        return cycles.Frame4;
    case PageId::Frame5:
        return confirm.Frame5;
    case PageId::Frame6:
        return results.Frame6;
    case PageId::Frame7:
        return chooser.Frame7;
    case PageId::Frame8:
        return spacing.Frame8;
    case PageId::Frame9:
        return Frame9;
    case PageId::Frame10:
        return graph.Frame10;
    case PageId::Frame11:
        return averaging.Frame11;
    case PageId::Frame12:
        return manualEntry.Frame12;
    }
    // Reached only by a value cast from outside 1 to 12.
    return nullptr;
}

// The position in the array is the button's index, so the order matters: index 4 is Command3_4 on
// the cycles page and index 6 is Command3_6 on the graph page.
std::array<QPushButton*, 7> Pages::command3() const
{
    return {source.Command3_0, source.Command3_1, structure.Command3_2, structure.Command3_3,
            cycles.Command3_4, cycles.Command3_5, graph.Command3_6};
}

} // namespace korvel
