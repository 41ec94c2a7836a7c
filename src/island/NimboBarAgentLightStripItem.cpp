/*
 * Paints a row of LEDs whose brightness follows from the time and the status alone, so no
 * animation state is carried between frames. advanceFrame asks isFrameDue whether enough has
 * changed since m_shownAt and only then requests a repaint; paint reads the clock afresh and
 * passes the time to paintAt, which combines geometry, levels and brightness for each LED. Changes
 * of property or height go through changed, which requests a repaint regardless of the frame
 * schedule. Idle is held still and painted at time 0.
 */
#include "island/NimboBarAgentLightStripItem.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

// These values are the same for the whole row, so paintAt computes them once per frame. At t =
// 0.3, trunc(1.2) is 1, which is odd, so alert is 0.12; it switches every quarter second. At t =
// 0.5 head is 0.9, and it runs from 0 to 1 in about 0.56 s.
NimboBarAgentLightStripItem::Levels NimboBarAgentLightStripItem::levels(double t)
{
    return Levels{
        .breathe = 0.35 + 0.65 * (0.5 + 0.5 * std::sin(2.2 * t)),
        .flash = 0.4 + 0.6 * std::abs(std::sin(10 * t)),
        .blink = std::sin(8 * t) > 0 ? 1.0 : 0.18,
        .alert = std::fmod(std::trunc(4 * t), 2.0) == 0 ? 1.0 : 0.12,
        .head = std::fmod(1.8 * t, 1.0),
    };
}

double NimboBarAgentLightStripItem::brightness(NimboBarAgentStatus status, const Levels& l, double t, double p)
{
    switch (status) {
    case NimboBarAgentStatus::idle: return l.breathe;
    // Subtracting the position moves the crests towards the last LED; the two cases below add it,
    // so their waves run towards the first.
    case NimboBarAgentStatus::listening: return 0.15 + 0.85 * std::pow(std::abs(std::sin(3.2 * t - 2 * kPi * p)), 2.2);
    case NimboBarAgentStatus::thinking: return 0.2 + 0.8 * (0.5 + 0.5 * std::sin(2.6 * t + 3 * kPi * p));
    case NimboBarAgentStatus::searching: return 0.15 + 0.85 * (0.5 + 0.5 * std::sin(5.5 * t + 4 * kPi * p));
    // A peak at the head that falls off linearly and is gone 1/3.2, about 0.31, away. With the
    // head at 0.5, an LED at 0.6 gets 0.18 + 0.82 × 0.68, about 0.74.
    case NimboBarAgentStatus::coding: return 0.18 + 0.82 * std::max(0.0, 1 - 3.2 * std::abs(p - l.head));
    case NimboBarAgentStatus::approval: return l.blink;
    case NimboBarAgentStatus::completed: return l.flash;
    case NimboBarAgentStatus::error: return l.alert;
    }
    return 0;
}

double NimboBarAgentLightStripItem::brightness(NimboBarAgentStatus status, double t, double p)
{
    return brightness(status, levels(t), t, p);
}

double NimboBarAgentLightStripItem::position(qint64 index, qint64 ledCount)
{
    // The lower bound of 2 avoids dividing by zero: a lone LED sits at 0. Of five LEDs, index 2
    // sits at 0.5.
    return double(index) / double(std::max<qint64>(ledCount, 2) - 1);
}

QColor NimboBarAgentLightStripItem::ledColor(NimboBarAgentStatus status, qint64 index)
{
    return index % 2 == 0 ? NimboBarAgentStatuses::lightPrimary(status) : NimboBarAgentStatuses::lightSecondary(status);
}

NimboBarAgentLightStripItem::Geometry NimboBarAgentLightStripItem::geometry(double stripWidth, double height,
                                                                            qint64 ledCount, bool showsRecess)
{
    // The dot is limited by the step too, so crowded LEDs don't overlap. Width 100, height 10 and
    // five LEDs give a step of 25, a dot of 4.2 and a reach of 3.5.
    const double step = stripWidth / double(std::max<qint64>(ledCount - 1, 1));
    return Geometry{.step = step, .dot = std::min(0.42 * height, 0.42 * step), .inset = showsRecess ? 6.0 : 2.0};
}

NimboBarAgentLightStripItem::NimboBarAgentLightStripItem(QQuickItem* parent) : AnimatedLightsItem(parent)
{
    // Height feeds the dot size and so the overhang, which has to be announced again when it
    // changes.
    connect(this, &QQuickItem::heightChanged, this, &NimboBarAgentLightStripItem::changed);
    setStill(true);
}

void NimboBarAgentLightStripItem::paint(QPainter* painter)
{
    paintAt(painter, m_status == NimboBarAgentStatus::idle ? 0 : seconds() - kReferenceDateOffset);
}

bool NimboBarAgentLightStripItem::isFrameDue(NimboBarAgentStatus status, double shown, double t)
{
    // Slack for the ticker's own jitter: a period due within 4 ms counts as due.
    const auto after = [&](double period) { return t - shown >= period - 0.004; };
    switch (status) {
    case NimboBarAgentStatus::idle: return false;
    // This test and the one for error repeat the conditions in levels, so a repaint falls exactly
    // on a flip. Change them together.
    case NimboBarAgentStatus::approval: return (std::sin(8 * shown) > 0) != (std::sin(8 * t) > 0);
    case NimboBarAgentStatus::error: return std::trunc(4 * shown) != std::trunc(4 * t);
    case NimboBarAgentStatus::thinking: return after(1.0 / 10);
    case NimboBarAgentStatus::listening:
    case NimboBarAgentStatus::searching: return after(1.0 / 15);
    case NimboBarAgentStatus::coding:
    case NimboBarAgentStatus::completed: return after(0);
    }
    return true;
}

void NimboBarAgentLightStripItem::advanceFrame()
{
    const double t = seconds() - kReferenceDateOffset;
    if (!isFrameDue(m_status, m_shownAt, t))
        return;
    // Periods are measured from the last request for a frame, not from the painting itself.
    m_shownAt = t;
    update();
}

void NimboBarAgentLightStripItem::setStatus(NimboBarAgentStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    // Only idle stands still; any other status needs the ticks running again.
    setStill(status == NimboBarAgentStatus::idle);
    changed();
}

void NimboBarAgentLightStripItem::setLedCount(qint64 count)
{
    // A negative count is stored as 0, for which nothing is painted.
    count = std::max<qint64>(count, 0);
    if (count == m_ledCount)
        return;
    m_ledCount = count;
    changed();
}

void NimboBarAgentLightStripItem::setShowsRecess(bool shows)
{
    if (shows == m_showsRecess)
        return;
    m_showsRecess = shows;
    changed();
}

void NimboBarAgentLightStripItem::setStripWidth(double width)
{
    if (width == m_stripWidth)
        return;
    m_stripWidth = width;
    changed();
}

double NimboBarAgentLightStripItem::overhang() const
{
    return geometry(m_stripWidth, height(), m_ledCount, m_showsRecess).reach();
}

void NimboBarAgentLightStripItem::changed()
{
    // All properties share this signal because inset and overhang are derived from the others.
    emit lookChanged();
    m_shownAt = seconds() - kReferenceDateOffset;
    update();
}

void NimboBarAgentLightStripItem::paintAt(QPainter* painter, double t) const
{
    if (m_ledCount <= 0)
        return;
    const Geometry g = geometry(m_stripWidth, height(), m_ledCount, m_showsRecess);
    const Levels l = levels(t);
    // The item begins `overhang` left of the frame, and overhang() is this same reach, so adding
    // it turns frame coordinates into item ones.
    const double originX = g.reach();
    const double centreY = height() / 2;
    const double radius = g.dot / 2;
    const double glowRadius = radius + kGlowGrowth;
    // Looked up once per frame, since only the parity of the index matters.
    const QColor primary = ledColor(m_status, 0);
    const QColor secondary = ledColor(m_status, 1);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for (qint64 i = 0; i < m_ledCount; ++i) {
        const double b = brightness(m_status, l, t, position(i, m_ledCount));
        QColor fill = i % 2 == 0 ? primary : secondary;
        fill.setAlphaF(float(fillOpacity(b)));
        const QPointF centre(originX + g.centreX(i), centreY);
        painter->setBrush(fill);
        painter->drawEllipse(centre, radius, radius);
        // The glow is a larger, fainter circle laid over the dot. At b = 0.6 the fill's opacity is
        // about 0.66 and the glow's about 0.18.
        if (glows(b)) {
            QColor glow = fill;
            glow.setAlphaF(float(kGlowOpacity * fillOpacity(b)));
            painter->setBrush(glow);
            painter->drawEllipse(centre, glowRadius, glowRadius);
        }
    }
}
