/*
 * Maps pointer positions to joystick readings and readings back to drawing positions; both
 * directions share centre() and travelRadius(), which keeps the stick under the pointer within the
 * pad's travel.
 */
#include "studio/JoystickPadModel.h"

#include <algorithm>
#include <cmath>

namespace JoystickPadModel {

qreal side(QSizeF size) { return std::min(size.width(), size.height()); }

QPointF centre(QSizeF size) { return {size.width() / 2, size.height() / 2}; }

qreal travelRadius(QSizeF size) { return side(size) / 2 - 16; }

qreal ringDiameter(QSizeF size) { return side(size) - kRingInset; }

QPointF stickCentre(QSizeF size, qint64 x, qint64 y)
{
    const QPointF c = centre(size);
    const qreal r = travelRadius(size);
    // On a 200 × 200 pad the radius is 84, so the readings 50, 50 give (142, 58).
    return {c.x() + r * qreal(x) / 100, c.y() - r * qreal(y) / 100};
}

qint64 reading(qreal distance, qreal radius)
{
    const qreal v = distance / radius * 100;
    // NaN, as from 0 / 0, would pass through the min and max below unchanged.
    if (std::isnan(v))
        return 100;
    // Clamped before the cast: converting infinity or NaN to an integer is undefined.
    return qint64(std::trunc(std::min(std::max(v, qreal(-100)), qreal(100))));
}

Readings readings(QSizeF size, QPointF location)
{
    const QPointF c = centre(size);
    const qreal r = travelRadius(size);
    return {reading(location.x() - c.x(), r), reading(c.y() - location.y(), r)};
}

}  // namespace JoystickPadModel
