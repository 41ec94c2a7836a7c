/*
 * Makes shadow images in two stages: a coverage map of the blurred shape, one byte per pixel, then
 * a tint that turns coverage into premultiplied colour. picture() reduces a large enough shape to
 * a small patch, takes its coverage from a cache shared by all threads, and stretches the patch's
 * middle while tinting. Smaller shapes are blurred whole. Every coverage map has a margin of
 * reach() on each side, and callers must place the image with that margin in mind.
 */
#include "ui/SoftShadowPicture.h"

#include <QCache>
#include <QMutex>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Rounded up to whole pixels: 2.5 gives 3, and zero or less gives 0, which means no blur.
int shadowKernelRadius(double radius) { return radius > 0 ? int(std::ceil(radius)) : 0; }

std::vector<float> shadowKernel(double radius)
{
    const int k = shadowKernelRadius(radius);
    // Radius 4 gives a deviation of about 1.5, so the outermost of the 9 weights is about 3% of
    // the middle one and the cut-off hardly shows.
    const double deviation = (radius + 1) / 3.3333;
    std::vector<float> weights(size_t(2 * k + 1));
    double sum = 0;
    for (int i = -k; i <= k; ++i) {
        const double w = std::exp(-double(i * i) / (2 * deviation * deviation));
        weights[size_t(i + k)] = float(w);
        sum += w;
    }
    // Scaled to a sum of 1, so an area covered all round keeps its value.
    for (float& w : weights)
        w = float(w / sum);
    return weights;
}

// One pass of the separable blur over a width × height grid, along rows or columns.
std::vector<float> shadowBlurPass(const std::vector<float>& in, int width, int height, const std::vector<float>& weights,
                            bool alongRows)
{
    const int k = int(weights.size() / 2);
    std::vector<float> out(in.size(), 0.f);
    const int length = alongRows ? width : height;
    const int lines = alongRows ? height : width;
    const int step = alongRows ? 1 : width;
    for (int line = 0; line < lines; ++line) {
        // Both directions use the same loop: a row starts at line * width and steps by 1, a column
        // starts at its own number and steps by width.
        const int first = alongRows ? line * width : line;
        for (int i = 0; i < length; ++i) {
            float sum = 0;
            // Samples outside the grid are dropped and so count as clear, with no rescaling. That
            // is right only because the coverage has a clear margin wider than the kernel.
            for (int j = std::max(0, i - k), end = std::min(length - 1, i + k); j <= end; ++j)
                sum += in[size_t(first + j * step)] * weights[size_t(j - i + k)];
            out[size_t(first + i * step)] = sum;
        }
    }
    return out;
}

QString shadowKey(const SoftShadowPicture::Shape& shape)
{
    // The colour is left out on purpose of sharing: shadows that differ only in tint use one
    // blurred map.
    return QString::asprintf("%dx%d:%.2f:%.2f", shape.size.width(), shape.size.height(), shape.cornerRadius,
                             shape.radius);
}

// Coverage kept across shadows; painted items draw on the render threads.
QMutex shadowCacheMutex;
// The limit is in bytes, as each entry's cost is its image size: 4 << 20 is 4 MiB.
QCache<QString, QImage> shadowCache(4 << 20);

QImage keptBlurredWhole(const SoftShadowPicture::Shape& shape)
{
    const QString key = shadowKey(shape);
    {
        QMutexLocker lock(&shadowCacheMutex);
        // Copied while the lock is held, since another thread's insert may evict and delete the
        // entry. The copy shares the pixels.
        if (const QImage* kept = shadowCache.object(key))
            return *kept;
    }
    // Blurred outside the lock so other threads need not wait. Two threads may compute the same
    // map; the later insert replaces the earlier.
    QImage blurred = SoftShadowPicture::blurredWhole(shape);
    QMutexLocker lock(&shadowCacheMutex);
    // The cache owns the new image and may delete it at once if it exceeds the limit, so the local
    // one is returned.
    shadowCache.insert(key, new QImage(blurred), int(std::max<qsizetype>(1, blurred.sizeInBytes())));
    return blurred;
}

// The tinted picture of `size` from coverage of that size or, with a border, from
// a patch: its border rows and columns stand for the picture's, the one after
// them for every row and column between.
QImage shadowComposed(const QImage& coverage, QSize size, int border, const QColor& color)
{
    // Maps a picture index to a patch index. With border 10, length 100 and patch length 21: 5
    // stays 5, 50 becomes 10, and 95 becomes 95 - 79 = 16.
    const auto from = [border](int i, int length, int coverageLength) {
        if (i < border || length == coverageLength)
            return i;
        if (i >= length - border)
            return i - (length - coverageLength);
        return border;
    };
    // One colour per coverage value, so the pixel loop only looks up. At half opacity, coverage
    // 255 gives alpha 0.5 and coverage 128 about 0.25.
    QRgb tint[256];
    for (int a = 0; a < 256; ++a) {
        QColor c = color;
        c.setAlphaF(color.alphaF() * float(a) / 255.f);
        tint[a] = qPremultiply(c.rgba());
    }
    const int width = size.width();
    const int height = size.height();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // The column mapping is the same for every row, so it is worked out once.
    std::vector<int> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[size_t(x)] = from(x, width, coverage.width());
    for (int y = 0; y < height; ++y) {
        const uchar* source = coverage.constScanLine(from(y, height, coverage.height()));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = tint[source[columns[size_t(x)]]];
    }
    return image;
}

}  // namespace

// One pixel more than the kernel spreads, so the outermost ring of the picture stays clear and its
// edge does not show when scaled.
int SoftShadowPicture::reach(double radius) { return shadowKernelRadius(radius) + 1; }

QImage SoftShadowPicture::blurredWhole(const Shape& shape)
{
    if (shape.size.isEmpty())
        return {};
    const int r = reach(shape.radius);
    const int width = shape.size.width() + 2 * r;
    const int height = shape.size.height() + 2 * r;
    QImage coverage(width, height, QImage::Format_Alpha8);
    // A new QImage has undefined contents; the margin must start at zero.
    coverage.fill(0);
    {
        // The scope ends the painter before blur() touches the pixels.
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedRect(QRectF(r, r, shape.size.width(), shape.size.height()), shape.cornerRadius),
                         Qt::black);
    }
    blur(coverage, shape.radius);
    return coverage;
}

QPainterPath SoftShadowPicture::roundedRect(const QRectF& rect, double cornerRadius)
{
    // At most half the shorter side: radius 999 on 40 × 20 becomes 10, giving half-circle ends.
    const double corner = std::clamp(cornerRadius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, corner, corner);
    return path;
}

void SoftShadowPicture::blur(QImage& coverage, double radius)
{
    if (shadowKernelRadius(radius) <= 0 || coverage.isNull())
        return;
    const int width = coverage.width();
    const int height = coverage.height();
    // Image rows may be padded, so pixels are copied row by row into a grid without gaps, which
    // the index arithmetic of the passes needs.
    std::vector<float> values(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar* line = coverage.constScanLine(y);
        for (int x = 0; x < width; ++x)
            values[size_t(y * width + x)] = line[x];
    }
    const std::vector<float> weights = shadowKernel(radius);
    // Rows first, then columns, which equals a full two-dimensional blur at far less cost. Values
    // stay floating point between the passes, so rounding happens once.
    values = shadowBlurPass(shadowBlurPass(values, width, height, weights, true), width, height, weights, false);
    for (int y = 0; y < height; ++y) {
        uchar* line = coverage.scanLine(y);
        for (int x = 0; x < width; ++x)
            line[x] = uchar(std::clamp(std::lround(values[size_t(y * width + x)]), 0L, 255L));
    }
}

QImage SoftShadowPicture::tinted(const QImage& coverage, const QColor& color)
{
    if (coverage.isNull() || color.alpha() == 0)
        return {};
    // Border 0 with equal sizes maps every pixel to itself.
    return shadowComposed(coverage, coverage.size(), 0, color);
}

QImage SoftShadowPicture::picture(const Shape& shape, const QColor& color)
{
    if (shape.size.isEmpty() || color.alpha() == 0)
        return {};
    const int r = reach(shape.radius);
    const int width = shape.size.width() + 2 * r;
    const int height = shape.size.height() + 2 * r;

    // The patch: a shape whose straight edges are long enough that, in its middle
    // row and column, neither corner is within the blur. Its border b holds the
    // corners' whole reach; the pixel at b stands for every inner pixel.
    const int corner = int(std::ceil(std::max(0.0, shape.cornerRadius)));
    // With radius 4 and corner radius 8, r is 5, so the border is 18 and the side 37. The corner
    // ends at 5 + 8 = 13, which leaves the middle pixel 18 beyond the blur's 4 pixels.
    const int border = 2 * r + corner;
    const int side = 2 * border + 1;
    // Both directions must fit: in that example 200 × 40 is patched, while 200 × 20 is only 30
    // high with its margins and is blurred whole. A corner radius of 999 makes the side so long
    // that ordinary controls take the whole route too.
    const bool patched = width >= side && height >= side;
    // The patch size depends only on the two radii, so all large shapes that share them use one
    // cache entry, and resizing needs no new blur. The margins are taken off because the blur adds
    // them again: 37 - 10 = 27.
    const QImage coverage = keptBlurredWhole(
        patched ? Shape{QSize(side - 2 * r, side - 2 * r), shape.cornerRadius, shape.radius} : shape);
    return shadowComposed(coverage, QSize(width, height), patched ? border : 0, color);
}
