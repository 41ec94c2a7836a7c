/*
 * Builds a white mask of a capsule with its glow and stamps it in a chosen colour. A draw rebuilds
 * the mask only when the LED size or the painter's scale differs from the last build, then tints a
 * copy and blends that in. The mask itself stays white, so one build serves any number of colours.
 */
#include "app/studio/LedGlowSprite.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

LedGlowSprite::LedGlowSprite(double glowRadius, double glowOpacity) : m_glowRadius(glowRadius), m_glowOpacity(glowOpacity) {}

void LedGlowSprite::build(const QSizeF& led, double scale)
{
    m_led = led;
    m_scale = scale;
    const QSizeF logical(led.width() + 2 * m_glowRadius, led.height() + 2 * m_glowRadius);
    m_mask = QImage(std::max(1, int(std::ceil(logical.width() * scale))), std::max(1, int(std::ceil(logical.height() * scale))),
                    QImage::Format_ARGB32_Premultiplied);
    m_mask.setDevicePixelRatio(scale);
    m_mask.fill(Qt::transparent);
    QPainter painter(&m_mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF core(QPointF(m_glowRadius, m_glowRadius), led);
    const auto capsule = [&painter](const QRectF& rect, double opacity) {
        const double r = std::min(rect.width(), rect.height()) / 2;
        painter.setBrush(QColor::fromRgbF(1, 1, 1, float(opacity)));
        painter.drawRoundedRect(rect, r, r);
    };
    // Rings growing out to the glow radius, fading as they go, under the opaque core.
    constexpr std::array<std::pair<double, double>, 3> rings{{{1.0, 0.18}, {0.6, 0.28}, {0.25, 0.4}}};
    // The rings overlap, so the glow builds up inwards: at a glow opacity of 1 the outer band has
    // alpha 0.18, the middle one about 0.41 and the inner one about 0.65.
    for (const auto& [reach, share] : rings) {
        const double grow = m_glowRadius * reach;
        capsule(core.adjusted(-grow, -grow, grow, grow), m_glowOpacity * share);
    }
    capsule(core, 1.0);
    m_tinted = QImage(m_mask.size(), m_mask.format());
    m_tinted.setDevicePixelRatio(scale);
}

void LedGlowSprite::draw(QPainter& painter, const QPointF& at, const QSizeF& led, const QColor& color)
{
    if (led.isEmpty() || color.alpha() == 0)
        return;
    const QTransform& transform = painter.deviceTransform();
    // Length of the transformed x axis, so rotation does not change it. The floor keeps it above
    // the initial m_scale of 0, which makes the first draw build.
    const double scale = std::max(std::hypot(transform.m11(), transform.m12()), 0.01);
    if (led != m_led || scale != m_scale)
        build(led, scale);
    // A raw copy works because build() gives both images the same size and format.
    std::memcpy(m_tinted.bits(), m_mask.constBits(), std::size_t(m_mask.sizeInBytes()));
    {
        QPainter tint(&m_tinted);
        // SourceIn keeps the mask's alpha and replaces its white; the colour's own alpha is
        // applied later, through the painter's opacity.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        QColor opaque = color;
        opaque.setAlpha(255);
        tint.fillRect(QRectF(QPointF(0, 0), m_tinted.deviceIndependentSize()), opaque);
    }
    const double opacity = painter.opacity();
    painter.setOpacity(opacity * color.alphaF());
    painter.drawImage(at - QPointF(m_glowRadius, m_glowRadius), m_tinted);
    painter.setOpacity(opacity);
}
