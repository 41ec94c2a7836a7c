/*
 * Shrinks the picture to one pixel per block, reduces the colours there, then repeats each of
 * those pixels over its block. Quantising the small grid instead of the result means that a cell
 * is reduced once, however large its block. The grid and the result share one RGBA byte order,
 * which both the quantiser and the enlarging loop rely on when they address channels by offset.
 */
#include "app/studio/PixelArtProcessor.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace PixelArtProcessor {

void quantizeRGBA(std::span<uchar> bytes, int levels)
{
    // For 6 levels the step is 255 / 5 = 51, so a value of 100 lies nearest to 2 steps and becomes
    // 102. The minimum of 2 keeps the divisor above zero.
    const double step = 255.0 / (std::max(levels, 2) - 1);
    std::array<uchar, 256> level{};
    for (int value = 0; value < 256; ++value)
        level[std::size_t(value)] = uchar(std::clamp(int(step * std::round(value / step)), 0, 255));
    // The bound pixel + 3 leaves out an incomplete pixel at the end of the buffer.
    for (std::size_t pixel = 0; pixel + 3 < bytes.size(); pixel += 4)
        for (std::size_t channel = pixel; channel < pixel + 3; ++channel)
            bytes[channel] = level[bytes[channel]];
}

std::optional<QImage> pixelateImage(const QImage& source, int width, int height, int blockSize, int levels)
{
    if (width < 1 || height < 1 || blockSize < 1)
        return std::nullopt;
    // 160 by 80 in blocks of 3 gives 53 by 26 cells; a block larger than the picture still gives
    // one cell.
    const int gw = std::max(width / blockSize, 1);
    const int gh = std::max(height / blockSize, 1);

    QImage grid(gw, gh, QImage::Format_RGBA8888_Premultiplied);
    if (grid.isNull())
        return std::nullopt;
    grid.fill(Qt::black);
    // An empty source leaves the grid black and would otherwise divide by zero in the scale. The
    // painter ends with this block, before the grid's bytes are changed directly.
    if (source.width() > 0 && source.height() > 0) {
        QPainter painter(&grid);
        if (!painter.isActive())
            return std::nullopt;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const double scale = std::min(double(gw) / source.width(), double(gh) / source.height());
        const QSizeF size(source.width() * scale, source.height() * scale);
        painter.drawImage(QRectF(QPointF((gw - size.width()) / 2, (gh - size.height()) / 2), size), source);
    }
    // At four bytes a pixel the rows have no padding, so the whole buffer can be treated as one
    // run of pixels.
    quantizeRGBA(std::span<uchar>(grid.bits(), std::size_t(grid.sizeInBytes())), levels);

    QImage out(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        return std::nullopt;
    // Rows of one cell are alike: each grid row is enlarged once and copied down.
    const std::size_t rowBytes = std::size_t(width) * 4;
    // Starting at -1 means row 0 is always built from the grid, so the copy below has a row y - 1
    // to take from.
    int enlarged = -1;
    for (int y = 0; y < height; ++y) {
        // Pixels left over by the division join the last cell: with 80 rows in blocks of 3, rows
        // 78 and 79 would fall in cell 26 and are held to 25.
        const int cellRow = std::min(y / blockSize, gh - 1);
        uchar* row = out.scanLine(y);
        if (cellRow == enlarged) {
            std::memcpy(row, out.constScanLine(y - 1), rowBytes);
            continue;
        }
        enlarged = cellRow;
        const uchar* cells = grid.constScanLine(cellRow);
        for (int x = 0; x < width; ++x) {
            const uchar* cell = cells + 4 * std::min(x / blockSize, gw - 1);
            row[4 * x] = cell[0];
            row[4 * x + 1] = cell[1];
            row[4 * x + 2] = cell[2];
            row[4 * x + 3] = 255;
        }
    }
    return out;
}

}  // namespace PixelArtProcessor
