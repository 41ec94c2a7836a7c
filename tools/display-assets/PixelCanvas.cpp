/*
 * Draws into a width by height buffer holding one palette index per pixel, row after row from the
 * top. The rectangle, circle, sprite and text shapes all end in set(), which is where clipping
 * happens, so callers may pass coordinates partly or wholly outside. Text goes through sprite()
 * and sprite() through fillRect(), and frame() copies the finished buffer into a GIF frame.
 */
#include "PixelCanvas.h"

#include "PixelFont.h"

PixelCanvas::PixelCanvas(int width, int height, std::uint8_t background)
    : m_width(width), m_height(height), m_pixels(std::size_t(width) * std::size_t(height), background)
{
}

void PixelCanvas::set(int x, int y, std::uint8_t colour)
{
    // Both axes are tested before indexing: with only the total checked, x equal to the width
    // would colour the first pixel of the next row.
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[std::size_t(y * m_width + x)] = colour;
}

void PixelCanvas::fillRect(int x, int y, int width, int height, std::uint8_t colour)
{
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            set(column, row, colour);
}

void PixelCanvas::strokeRect(int x, int y, int width, int height, std::uint8_t colour)
{
    fillRect(x, y, width, 1, colour);
    fillRect(x, y + height - 1, width, 1, colour);
    fillRect(x, y, 1, height, colour);
    fillRect(x + width - 1, y, 1, height, colour);
}

void PixelCanvas::fillCircle(int centreX, int centreY, int radius, std::uint8_t colour)
{
    // The extra radius in the limit rounds the outline. For radius 2 the limit is 6, so offset (2,
    // 1) with sum 5 is filled and (2, 2) with sum 8 is not; a limit of 4 would leave single-pixel
    // tips.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius)
                set(centreX + dx, centreY + dy, colour);
}

void PixelCanvas::sprite(int x, int y, const std::vector<std::string_view>& rows, std::uint8_t colour, int scale)
{
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            if (rows[row][column] == '#')
                fillRect(x + int(column) * scale, y + int(row) * scale, scale, scale, colour);
}

void PixelCanvas::text(int x, int y, std::string_view text, std::uint8_t colour, int scale)
{
    for (char c : text) {
        if (const PixelFont::Glyph* shape = PixelFont::glyph(c))
            sprite(x, y, std::vector<std::string_view>(shape->begin(), shape->end()), colour, scale);
        // The pen moves even when the font lacks the character, which leaves a blank cell: 6
        // pixels at scale 1, 12 at scale 2.
        x += PixelFont::kAdvance * scale;
    }
}

GifWriter::Frame PixelCanvas::frame(int delayCentiseconds) const
{
    GifWriter::Frame frame;
    frame.width = m_width;
    frame.height = m_height;
    // The pixels are copied, so later drawing leaves the frame unchanged; offset, transparency and
    // disposal keep the defaults of Frame.
    frame.pixels = m_pixels;
    frame.delayCentiseconds = delayCentiseconds;
    return frame;
}
