/*
 * Draws a text's shadow by rendering its glyphs into an alpha-only picture, blurring that and
 * tinting the result with the shadow's colour.
 */
#include "ui/GlyphShadow.h"

#include "ui/SoftShadowPicture.h"

#include <QPainter>

#include <cmath>

GlyphShadow::GlyphShadow(QQuickItem* parent) : ShadowItem(parent) {}

void GlyphShadow::setText(const QString& text)
{
    if (text != m_text) {
        m_text = text;
        changed();
    }
}

void GlyphShadow::setFont(const QFont& font)
{
    if (font != m_font) {
        m_font = font;
        changed();
    }
}

void GlyphShadow::paint(QPainter* painter)
{
    // Rounded up so that a fractional edge keeps its pixel: a width of 40.2 gives 41 columns.
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    if (m_text.isEmpty() || size.isEmpty() || color().alpha() == 0)
        return;
    QImage coverage(size, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        // The inner scope ends this painter before the blur works on the picture it draws into.
        QPainter text(&coverage);
        text.setFont(m_font);
        // Alpha8 keeps opacity alone, so the pen has to be opaque but its hue is lost; the
        // shadow's colour comes in with tinted().
        text.setPen(Qt::black);
        text.drawText(shape().translated(horizontalOffset(), verticalOffset()),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, m_text);
    }
    SoftShadowPicture::blur(coverage, radius());
    painter->drawImage(QPointF(0, 0), SoftShadowPicture::tinted(coverage, color()));
}
