#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Writes GIF89a animations from palette-indexed frames: one global colour table,
// an endless (or counted) loop, LZW-compressed image data. Enough for our own
// default display pictures and for test fixtures; no local colour tables.
class GifWriter {
public:
    struct Frame {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;  // palette indices, rows top to bottom
        int delayCentiseconds = 10;
        int transparentIndex = -1;         // -1: opaque
        int disposal = 1;                  // 1 keep, 2 restore to background, 3 restore previous
    };

    // `palette` holds 0xRRGGBB colours (1 to 256); `loopCount` 0 loops forever,
    // a negative count writes no loop extension.
    GifWriter(int width, int height, std::vector<std::uint32_t> palette, int loopCount = 0);

    void addComment(std::string_view text);
    void addFrame(const Frame& frame);
    // Appends the trailer and hands out the file's bytes; the writer is spent afterwards.
    std::vector<std::uint8_t> finish();

    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    void put(std::uint8_t byte) { m_bytes.push_back(byte); }
    void putWord(int value);
    void putSubBlocks(const std::vector<std::uint8_t>& data);
    std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& pixels) const;

    int m_width;
    int m_height;
    int m_minCodeSize = 2;
    std::vector<std::uint8_t> m_bytes;
};
