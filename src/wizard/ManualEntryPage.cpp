/*
 * Connects two parallel entry columns to their models through an event filter and signals. A key
 * press is remembered and its release becomes a commit or delete request, while a mouse press
 * selects an entry and asks for it to be loaded. Text travels to the model through takeEditText()
 * and back through showColumn(); adding and removing entries is left to whoever receives the
 * requests.
 */
#include "wizard/ManualEntryPage.h"

#include "wizard/KeyCodes.h"
#include "wizard/MultiLineBox.h"
#include "wizard/Pages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace korvel {

ManualEntryPage::ManualEntryPage(const ManualEntryControls& page, QObject* parent)
    : QObject(parent)
    , m_text8(page.Text8)
    , m_text9(page.Text9)
    , m_list1(page.List1)
    , m_list2(page.List2)
    , m_label12(page.Label12)
    , m_label13(page.Label13)
{
    // Keys reach the list itself but mouse presses reach its viewport, so both are watched.
    for (QObject* watched :
         {static_cast<QObject*>(m_text8), static_cast<QObject*>(m_text9), static_cast<QObject*>(m_list1),
          static_cast<QObject*>(m_list2), static_cast<QObject*>(m_list1->viewport()),
          static_cast<QObject*>(m_list2->viewport())})
        watched->installEventFilter(this);
    // The keyboard moves a list's selection too; the model follows it.
    for (Column c : {Column::Times, Column::Values}) {
        // The row is -1 when a list is cleared; that change is ignored, as are those showColumn()
        // causes.
        connect(list(c), &QListWidget::currentRowChanged, this, [this, c](int row) {
            if (!m_showing && row >= 0)
                column(c).select(row);
        });
    }
    connect(page.Command8, &QPushButton::clicked, this, &ManualEntryPage::acceptRequested);
    connect(page.Command9, &QPushButton::clicked, this, &ManualEntryPage::cancelRequested);
}

void ManualEntryPage::takeEditText(Column c)
{
    column(c).setEditText(editBox(c)->text().toStdString());
}

void ManualEntryPage::showColumn(Column c)
{
    const EntryColumn& model = column(c);
    // Raised before clear() and setCurrentRow(), whose currentRowChanged signals would otherwise
    // write back into the model being shown.
    m_showing = true;
    QListWidget* view = list(c);
    // Rewritten only when they differ, so that a press being handled keeps its items.
    QStringList entries;
    for (const std::string& entry : model.entries())
        entries.append(QString::fromStdString(entry));
    QStringList shown;
    for (int i = 0; i < view->count(); ++i)
        shown.append(view->item(i)->text());
    if (shown != entries) {
        view->clear();
        view->addItems(entries);
    }
    if (view->currentRow() != model.selected())
        view->setCurrentRow(model.selected());
    m_showing = false;
    MultiLineBox* box = editBox(c);
    const QString edit = QString::fromStdString(model.editText());
    // Comparing first leaves the caret where the user put it when the text is unchanged.
    if (box->text() != edit) {
        box->setText(edit);
        box->moveCursor(QTextCursor::End);
    }
    (c == Column::Times ? m_label12 : m_label13)->setText(QString::fromStdString(model.counter()));
}

void ManualEntryPage::selectUnderPointer(Column c, const QPoint& viewportPos)
{
    QListWidget* view = list(c);
    // A press below the last entry gives an invalid index and leaves the model's selection as it
    // was.
    const QModelIndex index = view->indexAt(viewportPos);
    if (index.isValid())
        column(c).select(index.row());
}

bool ManualEntryPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Repeats from a held key are skipped, so the first press stays on record.
        if (!key->isAutoRepeat()) {
            m_pressedIn = watched;
            m_pressedCode = KeyCode(*key);
        }
        return false;
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            return false;
        const int code = KeyCode(*key);
        // The record holds one key and a release clears it. With Down pressed and then Enter,
        // releasing Down compares 13 with 40 and fails, and the later release of Enter finds no
        // record.
        const bool ownPress = m_pressedIn == watched && m_pressedCode == code;
        m_pressedIn = nullptr;
        if (!ownPress)
            return false;
        if (watched == m_text8 || watched == m_text9) {
            if (code == KeyEnter || code == KeyLineFeed || code == KeyDown)
                emit commitRequested(watched == m_text8 ? Column::Times : Column::Values);
        } else if (watched == m_list1 || watched == m_list2) {
            if (code == KeyDelete)
                emit deleteRequested(watched == m_list1 ? Column::Times : Column::Values);
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_list1->viewport() || watched == m_list2->viewport())) {
        // The press arrives before the list moves its selection: take the entry under
        // the pointer, as the selection will be once the press is handled.
        const Column c = watched == m_list1->viewport() ? Column::Times : Column::Values;
        selectUnderPointer(c, static_cast<QMouseEvent*>(event)->position().toPoint());
        // Sent after the selection is set, so a receiver reads the new one; it is also sent when
        // the press hits no entry. Returning false then lets the list handle the press itself.
        emit loadRequested(c);
        return false;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korvel
