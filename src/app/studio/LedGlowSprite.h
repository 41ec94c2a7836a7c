#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>

class QPainter;

// A capsule LED with its glow, drawn once in white at the painter's scale and then
// stamped in any colour: the raster engine fills translucent antialiased shapes
// slowly, while tinting and blending an image is cheap. The glow is three rings
// growing to `glowRadius`, each at a share of `glowOpacity`.
class LedGlowSprite {
public:
    LedGlowSprite(double glowRadius, double glowOpacity);

    // Draws an LED of `led` size with its top-left corner at `at`, in `color`
    // (its opacity included).
    void draw(QPainter& painter, const QPointF& at, const QSizeF& led, const QColor& color);

private:
    void build(const QSizeF& led, double scale);

    double m_glowRadius;
    double m_glowOpacity;
    QSizeF m_led;
    double m_scale = 0;
    QImage m_mask;
    QImage m_tinted;
};
