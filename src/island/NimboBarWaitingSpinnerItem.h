#pragma once

#include "ui/AnimatedLightsItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The island's indeterminate spinner: twelve spokes round the centre, the bright
// one stepping on by one spoke every twelfth of a second. It repaints on the light
// items' ticker, never faster, and only while on screen.
class NimboBarWaitingSpinnerItem : public AnimatedLightsItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    static constexpr int kSpokes = 12;

    explicit NimboBarWaitingSpinnerItem(QQuickItem* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The spoke that is brightest at t (seconds), 0 at the top, clockwise.
    static int leadingSpoke(double t);
    // The opacity of spoke i while `lead` is brightest: full for the lead, fading behind it.
    static double spokeOpacity(int spoke, int lead);

    void paintAt(QPainter* painter, double t) const;
    void paint(QPainter* painter) override { paintAt(painter, seconds()); }

signals:
    void colorChanged();

private:
    QColor m_color = Qt::white;
};
