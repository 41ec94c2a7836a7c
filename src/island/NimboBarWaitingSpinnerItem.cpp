/*
 * Draws the spinner purely from the time: paintAt turns seconds into a leading spoke, then fades
 * each spoke by how far it trails that lead. No step counter is kept; the colour is the only state
 * here.
 */
#include "island/NimboBarWaitingSpinnerItem.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

NimboBarWaitingSpinnerItem::NimboBarWaitingSpinnerItem(QQuickItem* parent) : AnimatedLightsItem(parent) {}

void NimboBarWaitingSpinnerItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

// At t = 1.3 the step is 15, which wraps to spoke 3. Adding kSpokes before the second fmod keeps
// negative times in range: t = -0.05 gives step -1, so spoke 11.
int NimboBarWaitingSpinnerItem::leadingSpoke(double t)
{
    const double steps = std::floor(t * kSpokes);
    return int(std::fmod(std::fmod(steps, kSpokes) + kSpokes, kSpokes));
}

// With lead 2, spoke 11 is 3 behind and gets 0.76. The floor of 0.25 takes effect from 10 behind.
double NimboBarWaitingSpinnerItem::spokeOpacity(int spoke, int lead)
{
    const int behind = ((lead - spoke) % kSpokes + kSpokes) % kSpokes;
    return std::max(0.25, 1.0 - 0.08 * behind);
}

void NimboBarWaitingSpinnerItem::paintAt(QPainter* painter, double t) const
{
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    const int lead = leadingSpoke(t);
    const double outer = side / 2;
    const double inner = outer * 0.45;
    QPen pen;
    pen.setWidthF(std::max(1.0, side * 0.09));
    pen.setCapStyle(Qt::RoundCap);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(width() / 2, height() / 2);
    for (int i = 0; i < kSpokes; ++i) {
        QColor c = m_color;
        c.setAlphaF(float(c.alphaF() * spokeOpacity(i, lead)));
        pen.setColor(c);
        painter->setPen(pen);
        const double angle = 2 * M_PI * i / kSpokes;
        const double sx = std::sin(angle), sy = -std::cos(angle);
        // A round cap reaches half the pen width past the line's end, so the outer end is pulled
        // in by that much to stay within the radius.
        const double cap = pen.widthF() / 2;
        painter->drawLine(QPointF(sx * inner, sy * inner), QPointF(sx * (outer - cap), sy * (outer - cap)));
    }
}
