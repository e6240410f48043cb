#pragma once
// A wizard page: an opaque panel with an etched border and, when it has one, its
// caption on the top edge in the button-shadow grey. The controls are placed on it
// at fixed positions; it hides and shows as one.

#include <QWidget>

namespace korvel {

class PageFrame : public QWidget
{
    Q_OBJECT
public:
    PageFrame(const QString& caption, QWidget* parent);
    const QString& caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

} // namespace korvel
