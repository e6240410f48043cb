#include "kit/WindowDriver.h"

#include "wizard/Form1.h"
#include "wizard/MultiLineBox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace korvel::kit {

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

QWidget* WindowDriver::widget(const QString& name)
{
    return find<QWidget>(name);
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

bool WindowDriver::setText(const QString& name, const QString& text)
{
    if (auto* box = m_form.findChild<MultiLineBox*>(name)) {
        box->setText(text);
        return true;
    }
    auto* edit = find<QLineEdit>(name);
    if (edit)
        edit->setText(text);
    return edit != nullptr;
}

bool WindowDriver::key(const QString& name, Qt::Key k, Qt::KeyboardModifiers modifiers)
{
    QWidget* w = widget(name);
    if (w)
        QTest::keyClick(w, k, modifiers);
    return w != nullptr;
}

bool WindowDriver::typeEntries(const QString& box, const QStringList& entries)
{
    QWidget* w = widget(box);
    if (!w)
        return false;
    for (const QString& entry : entries) {
        QTest::keyClicks(w, entry);
        QTest::keyClick(w, Qt::Key_Return);
    }
    return true;
}

std::optional<QString> WindowDriver::text(const QString& name)
{
    QWidget* w = widget(name);
    if (auto* box = qobject_cast<MultiLineBox*>(w))
        return box->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    fail(QStringLiteral("%1 has no text").arg(name));
    return std::nullopt;
}

bool WindowDriver::shown(const QString& name)
{
    QWidget* w = widget(name);
    return w && !w->isHidden();
}

QStringList WindowDriver::shownPages()
{
    QStringList pages;
    for (int i = 1; i <= 12; ++i) {
        const QString name = QStringLiteral("Frame%1").arg(i);
        if (shown(name))
            pages.append(name);
    }
    return pages;
}

QString WindowDriver::focused()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

namespace {

QListWidgetItem* row(QListWidget* list, const QString& text)
{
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
        return fail(QStringLiteral("File1 does not list %1 once").arg(fileName));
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

bool WindowDriver::pressListRow(const QString& name, int rowIndex)
{
    auto* list = find<QListWidget>(name);
    if (!list)
        return false;
    if (rowIndex >= list->count())
        return fail(QStringLiteral("%1 has no row %2").arg(name).arg(rowIndex));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(rowIndex)).center());
    return true;
}

bool WindowDriver::resultsShown()
{
    return shown(QStringLiteral("Frame6")) && shown(QStringLiteral("Frame10"));
}

void WindowDriver::flushEvents()
{
    QCoreApplication::processEvents();
    // Outside an event loop deleteLater waits for an explicit send.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace korvel::kit
