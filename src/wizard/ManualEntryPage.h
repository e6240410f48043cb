#pragma once
// The manual entry page (Frame12): the time column (Text8, List1, Label12) and the
// value column (Text9, List2, Label13), each showing one EntryColumn model, with OK
// and Cancel. The page turns key releases and mouse presses into requests; the
// window's actions change the models and ask the page to show them again.

#include "input/ManualEntry.h"

#include <QObject>

class QLabel;
class QListWidget;
class QPushButton;

namespace korvel {

struct ManualEntryControls;
class MultiLineBox;

enum class Column
{
    Times,
    Values
};

class ManualEntryPage : public QObject
{
    Q_OBJECT
public:
    ManualEntryPage(const ManualEntryControls& page, QObject* parent = nullptr);

    EntryColumn& column(Column c) { return c == Column::Times ? m_times : m_values; }
    const EntryColumn& column(Column c) const { return c == Column::Times ? m_times : m_values; }

    // Copies the edit box's text (CR LF breaks) into the model's edit text.
    void takeEditText(Column c);
    // Shows the model: the list's entries and selection, the edit box, the counter.
    void showColumn(Column c);
    MultiLineBox* editBox(Column c) const { return c == Column::Times ? m_text8 : m_text9; }
    QListWidget* list(Column c) const { return c == Column::Times ? m_list1 : m_list2; }

signals:
    void commitRequested(Column c); // Enter, line feed or Down released in an edit box
    void deleteRequested(Column c); // Delete released in a list
    void loadRequested(Column c); // a mouse press in a list (the entry under it selected)
    void acceptRequested(); // Command8 "OK"
    void cancelRequested(); // Command9 "Cancel"

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void selectUnderPointer(Column c, const QPoint& viewportPos);

    EntryColumn m_times{"Time: "};
    EntryColumn m_values{"Value: "};
    MultiLineBox* m_text8;
    MultiLineBox* m_text9;
    QListWidget* m_list1;
    QListWidget* m_list2;
    QLabel* m_label12;
    QLabel* m_label13;
    bool m_showing = false; // while the page writes the lists, their changes are not the user's
    // The control and key code of the last key pressed on this page: a release acts only
    // after its own press, so that the release of the Enter that closed a message box
    // cannot commit again in the box the focus returns to.
    QObject* m_pressedIn = nullptr;
    int m_pressedCode = 0;
};

} // namespace korvel
