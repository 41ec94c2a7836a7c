#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The soft drop shadow of a rounded rectangle, drawn without shaders (so it
// costs no shader compiling and shows on every renderer). Place it over the shape
// grown by `reach` on each side (anchors.fill: shape; anchors.margins: -reach);
// it draws the shadow only, behind whatever comes after it. A hollow shadow
// leaves the shape itself clear (a glow around an outline).
class SoftShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shadowChanged)
    Q_PROPERTY(qreal horizontalOffset READ horizontalOffset WRITE setHorizontalOffset NOTIFY shadowChanged)
    Q_PROPERTY(qreal verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY shadowChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shadowChanged)
    Q_PROPERTY(bool hollow READ hollow WRITE setHollow NOTIFY shadowChanged)
    Q_PROPERTY(int reach READ reach NOTIFY shadowChanged)
public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal horizontalOffset() const { return m_horizontalOffset; }
    void setHorizontalOffset(qreal offset);
    qreal verticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(qreal offset);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool hollow() const { return m_hollow; }
    void setHollow(bool hollow);
    // The blur's reach plus the larger offset: how far the item stands out from the shape.
    int reach() const;

    void paint(QPainter* painter) override;

signals:
    void shadowChanged();

private:
    void set(qreal& field, qreal value);

    qreal m_radius = 0;
    qreal m_cornerRadius = 0;
    qreal m_horizontalOffset = 0;
    qreal m_verticalOffset = 0;
    QColor m_color = QColor(0, 0, 0);
    bool m_hollow = false;
};
