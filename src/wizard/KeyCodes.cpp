/*
 * Reduces a Qt key event to one small integer, testing named keys first and typed text afterwards.
 */
#include "wizard/KeyCodes.h"

#include <QKeyEvent>

namespace korvel {

int KeyCode(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyEnter;
    case Qt::Key_Down:
        return KeyDown;
    case Qt::Key_Delete:
        return KeyDelete;
    default:
        break;
    }
    // Modifiers must be Control alone: Ctrl+Shift+J gives 0 unless its text is a line feed.
    if (event.text() == QStringLiteral("\n")
        || (event.key() == Qt::Key_J && event.modifiers() == Qt::ControlModifier))
        return KeyLineFeed;
    return 0;
}

} // namespace korvel
