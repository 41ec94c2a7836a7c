/*
 * Builds the shadow as an image and draws it at the shape's offset position. The shape is
 * rasterised into an alpha mask at the device's pixel ratio, boxBlur softens that mask along rows
 * and columns in turn, and the colour is then cut to the mask. Nothing is cached, so each call
 * that draws repeats all the work.
 */
#include "app/studio/KeyboardCanvasSoftShadow.h"

#include <QImage>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace {

// One box-blur pass over the alpha channel, along rows (horizontal) or columns.
void boxBlur(QImage& image, int radius, bool horizontal)
{
    const int w = image.width();
    const int h = image.height();
    const int lines = horizontal ? h : w;
    const int length = horizontal ? w : h;
    // The pass writes back into the image, so it needs an untouched copy of the line: the running
    // sum still has to subtract pixels already overwritten.
    std::vector<int> source(length);
    for (int line = 0; line < lines; ++line) {
        const auto pixel = [&](int i) -> uchar& {
            const int x = horizontal ? i : line;
            const int y = horizontal ? line : i;
            return image.scanLine(y)[x];
        };
        for (int i = 0; i < length; ++i)
            source[i] = pixel(i);
        int sum = 0;
        const int window = 2 * radius + 1;
        for (int i = -radius; i <= radius; ++i)
            sum += source[std::clamp(i, 0, length - 1)];
        for (int i = 0; i < length; ++i) {
            pixel(i) = uchar(sum / window);
            sum += source[std::clamp(i + radius + 1, 0, length - 1)] - source[std::clamp(i - radius, 0, length - 1)];
        }
    }
}

}  // namespace

namespace KeyboardCanvasSoftShadow {

void paint(QPainter& painter, const QPainterPath& shape, const QColor& color, double radius, QPointF offset)
{
    if (color.alpha() == 0 || shape.isEmpty())
        return;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Leaves room for the blur to spread: with radius 4 at scale 2 the margin is 16 pixels, and
    // three passes with a box of 4 reach 12.
    const QRectF bounds = shape.boundingRect().translated(offset).adjusted(-radius * 2, -radius * 2, radius * 2, radius * 2);
    const QSize size(qCeil(bounds.width() * scale), qCeil(bounds.height() * scale));
    if (size.isEmpty())
        return;
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(-bounds.topLeft() + offset);
        p.fillPath(shape, Qt::black);
    }
    // Three box passes come close to a gaussian of the given radius.
    const int box = std::max(1, qRound(radius * scale / 2));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(mask, box, true);
        boxBlur(mask, box, false);
    }
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter p(&shadow);
        p.fillRect(shadow.rect(), color);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    // Set only now, so that the painter above works in device pixels while the final draw comes
    // out in logical size.
    shadow.setDevicePixelRatio(scale);
    painter.drawImage(bounds.topLeft(), shadow);
}

}  // namespace KeyboardCanvasSoftShadow
