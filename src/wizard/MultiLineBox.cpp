#include "wizard/MultiLineBox.h"

#include "wizard/LineBreaks.h"

#include <QTextDocument>
#include <QTextOption>

namespace korvel {

MultiLineBox::MultiLineBox(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // One line high boxes must show their line whole: no scroll bars, a thin margin.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    document()->setDocumentMargin(1);
    setTabChangesFocus(true);
}

QString MultiLineBox::text() const
{
    return CrLfBreaks(toPlainText());
}

void MultiLineBox::setText(const QString& raw)
{
    setPlainText(DisplayBreaks(raw));
}

void MultiLineBox::setCentred(bool centred)
{
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
}

} // namespace korvel
