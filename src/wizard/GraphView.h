#pragma once
// The graph page's drawing surface (Picture1): shows the retained image of the last
// analysis and hands it out for copying.

#include <QImage>
#include <QObject>

class QLabel;

namespace korvel {

class GraphView : public QObject
{
    Q_OBJECT
public:
    GraphView(QLabel* picture1, QObject* parent = nullptr);

    // Replaces the drawing; the image carries its device-pixel ratio.
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

private:
    QLabel* m_picture1;
    QImage m_image;
};

} // namespace korvel
