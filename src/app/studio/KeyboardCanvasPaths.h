#pragma once

#include <QPainterPath>
#include <QRectF>

// The outlines of the drawn keyboard, each built for a given rectangle.
namespace KeyboardCanvasPaths {

// A rounded rectangle; the radius is clamped to half the shorter side, so a
// radius of at least that gives a capsule and 0 square corners.
QPainterPath roundedRect(const QRectF& rect, double radius);

// The same rectangle inset by half a line width, for a line drawn inside its edge.
QPainterPath insetRoundedRect(const QRectF& rect, double radius, double lineWidth);

// 48 separate radial ticks from 0.88 R to R (R half the shorter side), the first
// at three o'clock, going clockwise on screen. Meant to be stroked.
QPainterPath knurledRing(const QRectF& rect);

enum class ChevronDirection { up, down, left, right };
// A closed triangle pointing that way, in the rectangle's own coordinates (its
// origin is not added).
QPainterPath chevron(const QRectF& rect, ChevronDirection direction);

// The submit key's outline: a key pointing left, closed.
QPainterPath submitKeyCap(const QRectF& rect);
// The cross inside it: two separate lines in the right-hand part.
QPainterPath submitKeyX(const QRectF& rect);

}  // namespace KeyboardCanvasPaths
