#pragma once

#include <QPointF>
#include <QSizeF>
#include <QtGlobal>

// The joystick module's drag pad: its geometry in a W × H space (y grows downwards)
// and the readings a pointer gives, -100 to 100 on each axis, up positive.
namespace JoystickPadModel {

struct Readings {
    qint64 x = 0;
    qint64 y = 0;
    friend bool operator==(const Readings&, const Readings&) = default;
};

inline constexpr qreal kRingInset = 24;
inline constexpr qreal kStickDiameter = 28;

qreal side(QSizeF size);
QPointF centre(QSizeF size);
// S / 2 - 16; zero or negative on a tiny pad.
qreal travelRadius(QSizeF size);
qreal ringDiameter(QSizeF size);
// Where the stick's centre is drawn; readings outside ±100 put it outside the ring.
QPointF stickCentre(QSizeF size, qint64 x, qint64 y);
// The readings of a pointer at `location`: d / R × 100 per axis, clamped to ±100 (a
// value that is not a number becomes 100), then the fraction dropped.
Readings readings(QSizeF size, QPointF location);
// One axis of readings().
qint64 reading(qreal distance, qreal radius);

}  // namespace JoystickPadModel
