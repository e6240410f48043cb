#pragma once
// Drives the real window as a user would, headless: mouse clicks on buttons and list
// rows, a click into a text box and typing, through Qt's test events. A step that
// cannot be taken (a control missing or not visible, a row not listed) is a failure
// with its reason; the window's own answers are for the caller to check.

#include <QString>

namespace korvel {
class Form1;
}

namespace korvel::soak {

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
    // A single click on the row of File1 that shows fileName.
    bool clickFile(const QString& fileName);
    // A click, then a double click, on the row of File1 that shows fileName.
    bool doubleClickFile(const QString& fileName);

    // Frame6 and Frame10, the results pages, have their visibility flags set.
    bool resultsShown() const;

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

} // namespace korvel::soak
