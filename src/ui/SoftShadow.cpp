/*
 * Paints a blurred, tinted picture of the rounded rectangle at the shadow's offset. The base class
 * supplies the shape and the parameters, SoftShadowPicture the image. A hollow shadow then has the
 * unshifted shape cut out of it.
 */
#include "ui/SoftShadow.h"

#include "ui/SoftShadowPicture.h"

#include <QPainter>

#include <cmath>

SoftShadow::SoftShadow(QQuickItem* parent) : ShadowItem(parent) {}

void SoftShadow::setHollow(bool hollow)
{
    if (hollow == m_hollow)
        return;
    m_hollow = hollow;
    changed();
}

void SoftShadow::paint(QPainter* painter)
{
    const QRectF outline = shape();
    // The picture has whole pixels while the outline may be fractional; drawing into `at` scales
    // away the difference.
    const QSize size(int(std::lround(outline.width())), int(std::lround(outline.height())));
    const QImage picture = SoftShadowPicture::picture({size, m_cornerRadius, radius()}, color());
    if (picture.isNull())
        return;
    const int blur = SoftShadowPicture::reach(radius());
    // Grown by the blur's reach alone, the margin the picture itself has; the offset is already in
    // the translation.
    const QRectF at = outline.translated(horizontalOffset(), verticalOffset()).adjusted(-blur, -blur, blur, blur);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(at, picture);
    if (m_hollow) {
        painter->setRenderHint(QPainter::Antialiasing);
        // Erases what was painted in proportion to the fill's alpha, so only the opacity of the
        // black matters. It must come after the picture is drawn.
        painter->setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter->fillPath(SoftShadowPicture::roundedRect(outline, m_cornerRadius), Qt::black);
    }
}
