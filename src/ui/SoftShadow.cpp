#include "ui/SoftShadow.h"

#include "ui/SoftShadowPicture.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void SoftShadow::set(qreal& field, qreal value)
{
    if (qFuzzyCompare(field + 1, value + 1))
        return;
    field = value;
    update();
    emit shadowChanged();
}

void SoftShadow::setRadius(qreal radius) { set(m_radius, radius); }
void SoftShadow::setCornerRadius(qreal radius) { set(m_cornerRadius, radius); }
void SoftShadow::setHorizontalOffset(qreal offset) { set(m_horizontalOffset, offset); }
void SoftShadow::setVerticalOffset(qreal offset) { set(m_verticalOffset, offset); }

void SoftShadow::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit shadowChanged();
}

void SoftShadow::setHollow(bool hollow)
{
    if (hollow == m_hollow)
        return;
    m_hollow = hollow;
    update();
    emit shadowChanged();
}

int SoftShadow::reach() const
{
    const double offset = std::max(std::abs(m_horizontalOffset), std::abs(m_verticalOffset));
    return SoftShadowPicture::reach(m_radius) + int(std::ceil(offset));
}

void SoftShadow::paint(QPainter* painter)
{
    const int standOut = reach();
    const QRectF shape = boundingRect().adjusted(standOut, standOut, -standOut, -standOut);
    const QSize size(int(std::lround(shape.width())), int(std::lround(shape.height())));
    const QImage picture = SoftShadowPicture::picture({size, m_cornerRadius, m_radius}, m_color);
    if (picture.isNull())
        return;
    const int blur = SoftShadowPicture::reach(m_radius);
    const QRectF at = shape.translated(m_horizontalOffset, m_verticalOffset).adjusted(-blur, -blur, blur, blur);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(at, picture);
    if (m_hollow) {
        const double corner = std::clamp(m_cornerRadius, 0.0, std::min(shape.width(), shape.height()) / 2);
        QPainterPath inside;
        inside.addRoundedRect(shape, corner, corner);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter->fillPath(inside, Qt::black);
    }
}
