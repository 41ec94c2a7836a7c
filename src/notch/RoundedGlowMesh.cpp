/*
 * Turns a size and two radii into the glow's grid: around() derives the falloff and the grown
 * bounds, then cut() places the lines once for each axis.
 */
#include "notch/RoundedGlowMesh.h"

#include <algorithm>

namespace {

// The grid lines over [from, from + length] and the tile coordinates at them.
void cut(qreal from, qreal length, qreal falloff, std::array<qreal, 4>& lines, std::array<qreal, 4>& tile)
{
    // Size 100 × 20 with glow 10 and corner 20 has falloff 50 and height 80, so the vertical reach
    // is 40: lines -30, 10, 10, 50 and tile 0, 0.8, 0.8, 0.
    const qreal reach = std::min(falloff, length / 2);
    lines = {from, from + reach, from + length - reach, from + length};
    const qreal inner = reach / falloff;
    tile = {0, inner, inner, 0};
}

}  // namespace

RoundedGlowMesh RoundedGlowMesh::around(QSizeF size, qreal glowRadius, qreal cornerRadius)
{
    RoundedGlowMesh mesh;
    const qreal glow = std::max<qreal>(0, glowRadius);
    const qreal corner = std::clamp<qreal>(cornerRadius, 0, std::max<qreal>(0, std::min(size.width(), size.height()) / 2 + glow));
    mesh.falloff = glow + 2 * corner;
    // Leaving here also keeps cut() from dividing by a zero falloff.
    if (mesh.isEmpty())
        return mesh;
    const qreal grow = glow + corner;
    mesh.bounds = QRectF(-grow, -grow, size.width() + 2 * grow, size.height() + 2 * grow);
    cut(mesh.bounds.left(), mesh.bounds.width(), mesh.falloff, mesh.x, mesh.u);
    cut(mesh.bounds.top(), mesh.bounds.height(), mesh.falloff, mesh.y, mesh.v);
    return mesh;
}

qreal RoundedGlowMesh::coverage(qreal t)
{
    const qreal c = std::clamp<qreal>(t, 0, 1);
    const qreal step = c * c * (3 - 2 * c);
    return step * step;
}
