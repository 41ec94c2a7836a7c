#pragma once

#include "GifWriter.h"

#include <cstdint>
#include <string_view>
#include <vector>

// A palette-indexed drawing surface; everything drawn outside it is clipped.
class PixelCanvas {
public:
    PixelCanvas(int width, int height, std::uint8_t background = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::uint8_t at(int x, int y) const { return m_pixels[std::size_t(y * m_width + x)]; }

    void set(int x, int y, std::uint8_t colour);
    void fillRect(int x, int y, int width, int height, std::uint8_t colour);
    void strokeRect(int x, int y, int width, int height, std::uint8_t colour);
    void fillCircle(int centreX, int centreY, int radius, std::uint8_t colour);
    // Rows of a picture where '#' is `colour` and anything else is left alone.
    void sprite(int x, int y, const std::vector<std::string_view>& rows, std::uint8_t colour, int scale = 1);
    void text(int x, int y, std::string_view text, std::uint8_t colour, int scale = 1);

    // The whole canvas as one GIF frame.
    GifWriter::Frame frame(int delayCentiseconds) const;

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};
