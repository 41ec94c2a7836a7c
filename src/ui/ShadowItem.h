#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// What the shadows drawn without shaders share: the blur, the offsets and the
// colour, and how far the item stands out of the shape it shadows. A shadow item
// is placed over its shape grown by `reach` on each side
// (anchors.fill: shape; anchors.margins: -reach).
class ShadowItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY shadowChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY shadowChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shadowChanged)
    Q_PROPERTY(int reach READ reach NOTIFY shadowChanged)
public:
    explicit ShadowItem(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius) { setNumber(m_radius, radius); }
    qreal horizontalOffset() const { return m_horizontalOffset; }
    void setHorizontalOffset(qreal offset) { setNumber(m_horizontalOffset, offset); }
    qreal verticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(qreal offset) { setNumber(m_verticalOffset, offset); }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    // The blur's reach plus the larger offset.
    int reach() const;

signals:
    void shadowChanged();

protected:
    // Redraws and tells of the change.
    void changed();
    void setNumber(qreal& field, qreal value);
    // The shape in the item's coordinates: its bounds less the reach.
    QRectF shape() const;

private:
    qreal m_radius = 0;
    qreal m_horizontalOffset = 0;
    qreal m_verticalOffset = 0;
    QColor m_color = QColor(0, 0, 0);
};
