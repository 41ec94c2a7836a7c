#include "ui/GlyphShadow.h"

#include "ui/SoftShadowPicture.h"

#include <QPainter>

#include <cmath>

GlyphShadow::GlyphShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void GlyphShadow::changed()
{
    update();
    emit shadowChanged();
}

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

void GlyphShadow::setRadius(qreal radius)
{
    if (!qFuzzyCompare(radius + 1, m_radius + 1)) {
        m_radius = radius;
        changed();
    }
}

void GlyphShadow::setVerticalOffset(qreal offset)
{
    if (!qFuzzyCompare(offset + 1, m_verticalOffset + 1)) {
        m_verticalOffset = offset;
        changed();
    }
}

void GlyphShadow::setColor(const QColor& color)
{
    if (color != m_color) {
        m_color = color;
        changed();
    }
}

int GlyphShadow::reach() const { return SoftShadowPicture::reach(m_radius) + int(std::ceil(std::abs(m_verticalOffset))); }

void GlyphShadow::paint(QPainter* painter)
{
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    if (m_text.isEmpty() || size.isEmpty() || m_color.alpha() == 0)
        return;
    const int standOut = reach();
    QImage coverage(size, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter text(&coverage);
        text.setFont(m_font);
        text.setPen(Qt::black);
        text.drawText(QRectF(standOut, standOut + m_verticalOffset, size.width() - 2 * standOut,
                             size.height() - 2 * standOut),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, m_text);
    }
    SoftShadowPicture::blur(coverage, m_radius);
    painter->drawImage(QPointF(0, 0), SoftShadowPicture::tinted(coverage, m_color));
}
