/*
 * Draws the glow as one textured mesh in the Qt Quick scene graph. The setters and a resize
 * schedule a repaint; updatePaintNode() then works out the mesh from the current size and radii
 * and hands one GlowNode, kept under an opacity node, its tile and vertices. Colour without alpha
 * goes into the tile and alpha into the opacity, so a fade leaves the texture as it is.
 */
#include "notch/RoundedGlowItem.h"

#include "notch/RoundedGlowMesh.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGOpacityNode>
#include <QSGRendererInterface>
#include <QSGTexture>
#include <QSGTextureMaterial>

#include <memory>
#include <vector>

namespace {

// The grid's geometry over the tile, which it owns; under an opacity node that carries
// the colour's alpha.
class GlowNode : public QSGGeometryNode {
public:
    // 54 indices are 9 cells of two triangles with three corners each, over the 4 × 4 vertices.
    GlowNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 16, 54)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        quint16* index = m_geometry.indexDataAsUShort();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The cell's top left vertex, with four vertices to a row: row 1, column 2 gives 6
                // and the triangles 6, 7, 10 and 7, 11, 10.
                const quint16 at = quint16(row * 4 + column);
                for (const quint16 corner : {at, quint16(at + 1), quint16(at + 4), quint16(at + 1), quint16(at + 5),
                                             quint16(at + 4)})
                    *index++ = corner;
            }
        }
        // The geometry and material are members, so the node's ownership flags stay unset and it
        // does not delete them.
        setGeometry(&m_geometry);
        m_material.setFiltering(QSGTexture::Linear);
        m_material.setMipmapFiltering(QSGTexture::None);
        setMaterial(&m_material);
    }

    void setTile(QQuickWindow* window, QRgb rgb)
    {
        // The texture test makes the first call build a tile whatever the colour.
        if (m_texture && rgb == m_rgb)
            return;
        m_rgb = rgb;
        m_texture.reset(window->createTextureFromImage(RoundedGlowItem::tile(RoundedGlowItem::kTileSize, QColor(rgb)),
                                                       QQuickWindow::TextureHasAlphaChannel));
        m_texture->setHorizontalWrapMode(QSGTexture::ClampToEdge);
        m_texture->setVerticalWrapMode(QSGTexture::ClampToEdge);
        // The material only borrows the texture; reset() has deleted the previous one, so it needs
        // the new pointer before the next draw.
        m_material.setTexture(m_texture.get());
        markDirty(DirtyMaterial);
    }

    void setMesh(const RoundedGlowMesh& mesh)
    {
        // Tile coordinates at the texels' centres: 0 on the first, 1 on the last.
        constexpr qreal n = RoundedGlowItem::kTileSize;
        // With 64 texels, 0 maps to 0.5 / 64 and 1 to 63.5 / 64.
        const auto texel = [n](qreal t) { return float((0.5 + t * (n - 1)) / n); };
        QSGGeometry::TexturedPoint2D* vertex = m_geometry.vertexDataAsTexturedPoint2D();
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                (vertex++)->set(float(mesh.x[column]), float(mesh.y[row]), texel(mesh.u[column]), texel(mesh.v[row]));
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    std::unique_ptr<QSGTexture> m_texture;
    QRgb m_rgb = 0;
};

}  // namespace

RoundedGlowItem::RoundedGlowItem(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void RoundedGlowItem::setGlowRadius(qreal radius)
{
    if (m_glowRadius == radius)
        return;
    m_glowRadius = radius;
    emit glowRadiusChanged();
    update();
}

void RoundedGlowItem::setCornerRadius(qreal radius)
{
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void RoundedGlowItem::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void RoundedGlowItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The mesh is in item coordinates, so a mere move needs no new vertices.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QImage RoundedGlowItem::tile(int size, QColor color)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    std::vector<qreal> across(static_cast<std::size_t>(size));
    // Dividing by size - 1 puts coverage 0 on the first texel and 1 on the last, so size must be
    // at least 2.
    for (int i = 0; i < size; ++i)
        across[std::size_t(i)] = RoundedGlowMesh::coverage(qreal(i) / (size - 1));
    for (int j = 0; j < size; ++j) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
        for (int i = 0; i < size; ++i) {
            // The colour's own alpha is not used here; the channels are scaled by the coverage
            // because the image format is premultiplied.
            const qreal alpha = across[std::size_t(i)] * across[std::size_t(j)];
            line[i] = qRgba(qRound(color.redF() * alpha * 255), qRound(color.greenF() * alpha * 255),
                            qRound(color.blueF() * alpha * 255), qRound(alpha * 255));
        }
    }
    return image;
}

QSGNode* RoundedGlowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const RoundedGlowMesh mesh = RoundedGlowMesh::around(size(), m_glowRadius, m_cornerRadius);
    const bool drawn = QSGRendererInterface::isApiRhiBased(window()->rendererInterface()->graphicsApi());
    if (!drawn || mesh.isEmpty()) {
        // The item must delete the old node itself when it returns none; the GlowNode and its
        // texture go with the root.
        delete old;
        return nullptr;
    }
    auto* root = static_cast<QSGOpacityNode*>(old);
    if (!root) {
        root = new QSGOpacityNode;
        root->appendChildNode(new GlowNode);
    }
    auto* glow = static_cast<GlowNode*>(root->firstChild());
    glow->setTile(window(), m_color.rgb());
    glow->setMesh(mesh);
    root->setOpacity(m_color.alphaF());
    return root;
}
