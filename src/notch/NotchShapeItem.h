#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The notch outline (NotchShape) over the item's bounds, filled with `color`. Both
// radii are properties, so an animation of them reshapes the outline smoothly.
class NotchShapeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal topCornerRadius READ topCornerRadius WRITE setTopCornerRadius NOTIFY topCornerRadiusChanged)
    Q_PROPERTY(qreal bottomCornerRadius READ bottomCornerRadius WRITE setBottomCornerRadius NOTIFY
                   bottomCornerRadiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit NotchShapeItem(QQuickItem* parent = nullptr);

    qreal topCornerRadius() const { return m_top; }
    void setTopCornerRadius(qreal radius);
    qreal bottomCornerRadius() const { return m_bottom; }
    void setBottomCornerRadius(qreal radius);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void topCornerRadiusChanged();
    void bottomCornerRadiusChanged();
    void colorChanged();

private:
    qreal m_top = 0;
    qreal m_bottom = 0;
    QColor m_color = Qt::black;
};
