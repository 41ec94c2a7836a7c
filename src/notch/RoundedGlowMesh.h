#pragma once

#include <QRectF>
#include <QSizeF>

#include <array>

// Where a soft glow around a rounded rectangle lies, drawn from one corner tile. The
// glow covers `bounds`, the rectangle grown on each side by the glow radius and the
// corner radius (clamped to half the shorter side plus the glow radius), and fades in
// over `falloff` (the glow radius plus twice that corner radius) from each edge: its
// coverage is coverage(dx / falloff) · coverage(dy / falloff) of the distances to the
// nearest side and the nearest top or bottom. `x` and `y` are the 3 × 3 grid of
// bounds cut where the falloff ends, `u` and `v` the tile's coordinates there (0 at
// the outer edge, 1 where the falloff ends; short of 1 in the middle of a side shorter
// than twice the falloff).
struct RoundedGlowMesh {
    QRectF bounds;
    qreal falloff = 0;
    std::array<qreal, 4> x{};
    std::array<qreal, 4> y{};
    std::array<qreal, 4> u{};
    std::array<qreal, 4> v{};

    // Nothing to draw: no glow radius and no corner.
    bool isEmpty() const { return falloff <= 0; }

    static RoundedGlowMesh around(QSizeF size, qreal glowRadius, qreal cornerRadius);
    // Across one edge's falloff, t from 0 outside to 1 inside: the square of a smoothstep.
    static qreal coverage(qreal t);
};
