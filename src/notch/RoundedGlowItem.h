#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A soft glow of `color` around the item's bounds with rounded corners, reaching
// `glowRadius` plus the clamped `cornerRadius` beyond them (RoundedGlowMesh). It is
// one small tile, made once for the item and its colour, stretched over a 3 × 3 grid:
// a glow that moves, resizes or fades only moves 16 vertices or sets an opacity. As no
// effect does, it draws nothing on the software renderer.
class RoundedGlowItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(RoundedGlow)
    Q_PROPERTY(qreal glowRadius READ glowRadius WRITE setGlowRadius NOTIFY glowRadiusChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit RoundedGlowItem(QQuickItem* parent = nullptr);

    qreal glowRadius() const { return m_glowRadius; }
    void setGlowRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The corner tile, `size` texels square: `color`, opaque, at the coverage of
    // texel (i, j) = coverage(i / (size - 1)) · coverage(j / (size - 1)), premultiplied.
    static QImage tile(int size, QColor color);
    static constexpr int kTileSize = 64;

signals:
    void glowRadiusChanged();
    void cornerRadiusChanged();
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal m_glowRadius = 0;
    qreal m_cornerRadius = 0;
    QColor m_color = Qt::white;
};
