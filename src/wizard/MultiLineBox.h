#pragma once
// A multi-line text box whose text reads with CR LF at each line break (so a line
// break typed with Enter ends a number read from it), and a text given with CR/LF
// pairs shows them as line breaks.

#include <QPlainTextEdit>

namespace korvel {

class MultiLineBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MultiLineBox(QWidget* parent = nullptr);

    // The text with CR LF line breaks.
    QString text() const;
    // Shows raw, each CR LF / LF CR pair (or a lone CR or LF) as one line break.
    void setText(const QString& raw);
    // Centres every line (the waiting notice).
    void setCentred(bool centred);
};

} // namespace korvel
