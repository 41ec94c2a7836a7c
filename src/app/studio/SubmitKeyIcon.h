#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The submit key's icon: the outline of a key pointing left with a cross in it,
// on an area 1.18 times as wide as high fitted into the item.
class SubmitKeyIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    static constexpr double aspectRatio = 1.18;

    explicit SubmitKeyIcon(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The drawing area inside bounds, and the outline's line width on it.
    static QRectF drawingArea(const QRectF& bounds);
    static double lineWidth(const QRectF& area);

    void paint(QPainter* painter) override;

signals:
    void colorChanged();

private:
    QColor m_color = Qt::black;
};
