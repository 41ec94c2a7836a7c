/*
 * Builds a small animated display out of filled rectangles, each picture computed from the time
 * passed in, with nothing carried over from the last one. draw derives the cell size and lays out
 * the lines, drawText turns characters into dots from their PixelFont bitmaps, and a sine of the
 * time moves the bars. The item itself only passes its size, mode and clock to draw, while a
 * repeating timer asks for the repaints.
 */
#include "app/studio/PixelArtStatusScreenView.h"

#include "app/studio/PixelFont.h"
#include "ui/QivletSystemColors.h"

#include <algorithm>
#include <cmath>

namespace {

QColor named(const char* name, double opacity = 1)
{
    // The display lights on black: the tones of the dark appearance.
    QColor color = QivletSystemColors::resolve(QString::fromLatin1(name), QivletColorScheme::Dark);
    // Multiplies the alpha the colour already has, so a tone that is translucent by itself stays
    // so in proportion.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

}  // namespace

PixelArtStatusScreenView::PixelArtStatusScreenView(QQuickItem* parent)
    : PixelArtScreenItem(parent), m_redraw(Scheduler::standard())
{
}

void PixelArtStatusScreenView::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
    update();
}

void PixelArtStatusScreenView::setScreenWidth(double width)
{
    if (width == m_screenWidth)
        return;
    m_screenWidth = width;
    emit screenSizeChanged();
}

void PixelArtStatusScreenView::setScreenHeight(double height)
{
    if (height == m_screenHeight)
        return;
    m_screenHeight = height;
    emit screenSizeChanged();
}

QString PixelArtStatusScreenView::modeLabel(int mode) { return QStringLiteral("M") + QString::number(mode + 1); }

void PixelArtStatusScreenView::shownChanged()
{
    // Both hooks end up here, as restingChanged calls this too, so either change weighs both
    // conditions.
    if (isShown() && !isResting())
        m_redraw.startRepeating(kRedrawInterval, [this] { update(); });
    else
        m_redraw.cancel();
}

void PixelArtStatusScreenView::paintScreen(QPainter& painter)
{
    // Dividing as a double keeps the milliseconds; whole seconds would move the bars only once a
    // second.
    draw(painter, QSizeF(width(), height()), m_mode, double(Scheduler::standard().clock().now().toMSecsSinceEpoch()) / 1000);
}

void PixelArtStatusScreenView::drawText(QPainter& painter, const QString& text, QPointF topLeft, QSizeF cell,
                                        const QColor& color)
{
    double cursor = topLeft.x();
    for (const QChar c : text) {
        const PixelFont::Glyph glyph = PixelFont::pattern(c);
        // A lit dot fills nine tenths of its cell each way, and the remaining tenth parts it from
        // its neighbours.
        for (int row = 0; row < PixelFont::kRows; ++row)
            for (int column = 0; column < PixelFont::kColumns; ++column)
                if (PixelFont::isLit(glyph, row, column))
                    painter.fillRect(QRectF(cursor + column * cell.width(), topLeft.y() + row * cell.height(),
                                            0.9 * cell.width(), 0.9 * cell.height()),
                                     color);
        cursor += 4.5 * cell.width();
    }
}

void PixelArtStatusScreenView::draw(QPainter& painter, QSizeF size, int mode, double seconds)
{
    const double w = size.width();
    const double h = size.height();
    // A 160 by 80 area gives cells of 4 by 4. Below 40 by 20 a cell stays at 1, so the layout runs
    // over the edge instead of shrinking further.
    const double sx = std::max(w / 40, 1.0);
    const double sy = std::max(h / 20, 1.0);
    const QSizeF cell(sx, sy);

    painter.fillRect(QRectF(QPointF(0, 0), size), named("black"));
    drawText(painter, QStringLiteral("Qivlet"), QPointF(2 * sx, 1.5 * sy), cell, named("white"));
    // Both sides use sx, so the dot stays square when cells are not.
    painter.fillRect(QRectF(14 * sx, 2 * sy, 1.2 * sx, 1.2 * sx), named("green"));
    drawText(painter, QStringLiteral("Listening"), QPointF(2 * sx, 7 * sy), cell, named("white", 0.9));

    // Two cells of margin on each side and a bar every 1.4 cells: at a width of 160, 144 / 5.6 =
    // 25.7 gives 25 bars. An area narrower than the margins gives none.
    const int bars = int((w - 4 * sx) / (1.4 * sx));
    const QColor blue = named("blue", 0.85);
    for (int i = 0; i < bars; ++i) {
        // The sine is shifted to run from 0 to 1, so a bar swings between 0 and 5 cells in about
        // 1.8 s, and the next line holds it to at least one cell. The 0.55 radians between
        // neighbours make the row look like a travelling wave.
        const double a = 5 * sy * (std::sin(3.5 * seconds + 0.55 * i) + 1) / 2;
        const double barHeight = std::max(a, sy);
        // y grows downwards, so the height is taken off the common base line at row 15.
        painter.fillRect(QRectF(2 * sx + 1.4 * i * sx, 15 * sy - barHeight, sx, barHeight), blue);
    }

    drawText(painter, modeLabel(mode), QPointF(2 * sx, h - 3 * sy), cell, named("cyan"));
    drawText(painter, QStringLiteral("AI"), QPointF(10 * sx, h - 3 * sy), cell, named("white", 0.55));
}
