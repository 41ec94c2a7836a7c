#pragma once

#include "ui/ShadowItem.h"

// The soft drop shadow of a rounded rectangle. It draws the shadow only, behind
// whatever comes after it; a hollow shadow leaves the shape itself clear (a glow
// around an outline).
class SoftShadow : public ShadowItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shadowChanged)
    Q_PROPERTY(bool hollow READ hollow WRITE setHollow NOTIFY shadowChanged)
public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius) { setNumber(m_cornerRadius, radius); }
    bool hollow() const { return m_hollow; }
    void setHollow(bool hollow);

    void paint(QPainter* painter) override;

private:
    qreal m_cornerRadius = 0;
    bool m_hollow = false;
};
