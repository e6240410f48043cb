/*
 * Lets Enter work a button in two steps: the press only shows it down, and the release clicks it.
 * Other keys keep QPushButton's handling.
 */
#include "wizard/ChoiceButton.h"

#include <QKeyEvent>

namespace korvel {

namespace {
bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}
} // namespace

void ChoiceButton::keyPressEvent(QKeyEvent* event)
{
    if (!isEnter(event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        setDown(true);
    event->accept();
}

void ChoiceButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!isEnter(event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // A release whose press went to another widget finds the button up and clicks nothing.
    if (event->isAutoRepeat() || !isDown())
        return;
    setDown(false);
    click();
}

} // namespace korvel
