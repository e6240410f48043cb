/*
 * Finds the form's controls by object name and sends them test mouse and key events. A step that
 * cannot be taken ends in fail, which stores the reason and returns false for the step to pass on.
 * A later success does not clear the reason, so it counts only after a step has returned false.
 */
#include "WindowDriver.h"

#include "wizard/Form1.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QListWidget>
#include <QTest>

namespace korvel::soak {

template <class T>
T* WindowDriver::find(const QString& name)
{
    T* w = m_form.findChild<T*>(name);
    if (!w)
        fail(QStringLiteral("no control %1").arg(name));
    return w;
}

bool WindowDriver::fail(const QString& reason)
{
    m_failure = reason;
    return false;
}

bool WindowDriver::click(const QString& name)
{
    auto* w = find<QWidget>(name);
    if (!w)
        return false;
    if (!w->isVisible())
        return fail(QStringLiteral("%1 is not visible").arg(name));
    QTest::mouseClick(w, Qt::LeftButton);
    return true;
}

bool WindowDriver::type(const QString& name, const QString& text)
{
    auto* w = find<QWidget>(name);
    if (!w)
        return false;
    // A scroll area gets its mouse events on the viewport, while the focus and the keys belong to
    // the box itself.
    QWidget* target = w;
    if (auto* box = qobject_cast<QAbstractScrollArea*>(w))
        target = box->viewport();
    QTest::mouseClick(target, Qt::LeftButton);
    if (!w->hasFocus())
        return fail(QStringLiteral("%1 did not take the focus").arg(name));
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClicks(w, text);
    return true;
}

namespace {

QListWidgetItem* row(QListWidget* list, const QString& text)
{
    // Two rows with the same text count as not found, since the text does not tell which one to
    // click.
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    return items.size() == 1 ? items.front() : nullptr;
}

} // namespace

bool WindowDriver::clickFile(const QString& fileName)
{
    auto* list = find<QListWidget>(QStringLiteral("File1"));
    if (!list)
        return false;
    QListWidgetItem* item = row(list, fileName);
    if (!item)
        return fail(QStringLiteral("File1 does not list %1").arg(fileName));
    // The item's rectangle is in viewport coordinates and moves with scrolling, so scrolling comes
    // first.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    return true;
}

bool WindowDriver::doubleClickFile(const QString& fileName)
{
    if (!clickFile(fileName))
        return false;
    auto* list = find<QListWidget>(QStringLiteral("File1"));
    const QPoint at = list->visualItemRect(row(list, fileName)).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    return true;
}

bool WindowDriver::resultsShown() const
{
    // isHidden reads the widget's own flag, so a hidden parent does not matter here.
    const auto* results = m_form.findChild<QWidget*>(QStringLiteral("Frame6"));
    const auto* graph = m_form.findChild<QWidget*>(QStringLiteral("Frame10"));
    return results && graph && !results->isHidden() && !graph->isHidden();
}

void WindowDriver::flushEvents()
{
    // Handlers run here may call deleteLater, so the deletes are sent afterwards.
    QCoreApplication::processEvents();
    // Outside an event loop deleteLater waits for an explicit send.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace korvel::soak
