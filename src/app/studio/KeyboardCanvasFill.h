#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>

// A fill of the drawn keyboard: one colour, or a two-stop linear gradient across
// the filled shape's bounds.
struct KeyboardCanvasFill {
    enum class Direction { solid, topLeadingToBottomTrailing, topToBottom };

    QColor from;
    QColor to;
    Direction direction = Direction::solid;

    static KeyboardCanvasFill solid(const QColor& color) { return {color, color, Direction::solid}; }
    static KeyboardCanvasFill linear(const QColor& from, const QColor& to, Direction direction)
    {
        return {from, to, direction};
    }

    // The brush for a shape with these bounds.
    QBrush brush(const QRectF& bounds) const;

    friend bool operator==(const KeyboardCanvasFill&, const KeyboardCanvasFill&) = default;
};
