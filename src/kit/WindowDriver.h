#pragma once
// Drives the real window as a user would, headless: mouse clicks on buttons and list
// rows, a click into a text box and typing, key presses, through Qt's test events. A
// step that cannot be taken (a control missing or not visible, a row not listed) is a
// failure with its reason; the window's own answers are for the caller to check.
//
// Controls are named as the catalogue names them (Command3_5 is Command3(5)).

#include <optional>
#include <QString>
#include <QStringList>
#include <Qt>

class QWidget;

namespace korvel {
class Form1;
}

namespace korvel::kit {

class WindowDriver
{
public:
    explicit WindowDriver(Form1& form)
        : m_form(form)
    {
    }

    // Each returns false, with failure() set, when the step cannot be taken.
    bool click(const QString& name);
    // Gives the box the focus by a click, selects all and types text over it.
    bool type(const QString& name, const QString& text);
    // Writes text into a box as a program would, without the keyboard or the focus.
    bool setText(const QString& name, const QString& text);
    // Presses and releases a key in the named control.
    bool key(const QString& name, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Types each entry into the box, each followed by Enter.
    bool typeEntries(const QString& box, const QStringList& entries);
    // A single click on the row of File1 that shows fileName.
    bool clickFile(const QString& fileName);
    // A click, then a double click, on the row of File1 that shows fileName.
    bool doubleClickFile(const QString& fileName);
    // A click on entry row of a list.
    bool pressListRow(const QString& list, int row);

    // The named control; null, with failure() set, when there is none.
    QWidget* widget(const QString& name);
    // Text of a text box (CR LF breaks for multi-line boxes) or a label; nothing, with
    // failure() set, for another control.
    std::optional<QString> text(const QString& name);
    bool shown(const QString& name); // the control's own visibility flag
    QStringList shownPages(); // Frame1 ... Frame12 whose flag is set
    static QString focused(); // object name of the focus widget
    // Frame6 and Frame10, the results pages, have their visibility flags set.
    bool resultsShown();

    // Posted events handled, deferred deletes done.
    static void flushEvents();

    const QString& failure() const { return m_failure; }

private:
    template <class T>
    T* find(const QString& name);
    bool fail(const QString& reason);

    Form1& m_form;
    QString m_failure;
};

} // namespace korvel::kit
