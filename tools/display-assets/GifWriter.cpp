/*
 * Builds a GIF89a file in memory. The constructor writes the header, the palette and the loop
 * setting, so comments and frames can be appended straight after it in the order they should
 * appear. A frame is checked in full before its first byte is written, then its pixels pass
 * through LZW compression and are cut into length-prefixed blocks. Finishing adds the end mark and
 * hands the bytes over, so it has to be the last call.
 */
#include "GifWriter.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace {

// GIF codes have at most 12 bits.
constexpr int kMaxCodes = 4096;

// Packs variable-width codes least significant bit first.
class CodePacker {
public:
    // At most 7 bits wait from earlier calls, so a 12-bit code fits easily in the 32-bit buffer.
    // Codes 4 and 1, both 3 bits wide, give 001100, or 0x0C, with the first code in the low bits.
    void put(int code, int width)
    {
        m_buffer |= static_cast<std::uint32_t>(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_out.push_back(static_cast<std::uint8_t>(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    std::vector<std::uint8_t> finish()
    {
        // Leftover bits go out as one last byte, with zeros above them.
        if (m_bits > 0)
            m_out.push_back(static_cast<std::uint8_t>(m_buffer & 0xFF));
        m_buffer = 0;
        m_bits = 0;
        return std::move(m_out);
    }

private:
    std::uint32_t m_buffer = 0;
    int m_bits = 0;
    std::vector<std::uint8_t> m_out;
};

}  // namespace

GifWriter::GifWriter(int width, int height, std::vector<std::uint32_t> palette, int loopCount)
    : m_width(width), m_height(height)
{
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF)
        throw std::invalid_argument("GIF size out of range");
    if (palette.empty() || palette.size() > 256)
        throw std::invalid_argument("GIF palette needs 1 to 256 colours");

    int tableBits = 1;
    // Finds the smallest power of two that holds the palette: 5 to 8 colours need 3 bits. A single
    // colour still gets a table of two.
    while ((1u << tableBits) < palette.size())
        ++tableBits;
    // GIF does not allow a code size under 2, even for a table of two colours.
    m_minCodeSize = std::max(2, tableBits);
    // The file states the table size as a power of two, so the missing entries are filled with
    // black.
    palette.resize(std::size_t(1) << tableBits, 0);

    for (char c : std::string_view("GIF89a"))
        put(static_cast<std::uint8_t>(c));
    putWord(width);
    putWord(height);
    // The top bit announces a global colour table and the lowest three bits hold its size as bits
    // less one. Eight colours give 0xA2.
    put(static_cast<std::uint8_t>(0x80 | ((tableBits - 1) << 4) | (tableBits - 1)));
    put(0);  // background colour index
    put(0);  // no aspect ratio
    for (std::uint32_t colour : palette) {
        put(static_cast<std::uint8_t>(colour >> 16));
        put(static_cast<std::uint8_t>(colour >> 8));
        put(static_cast<std::uint8_t>(colour));
    }

    // A negative count leaves the loop block out; 0 means to repeat forever.
    if (loopCount >= 0) {
        put(0x21);
        put(0xFF);
        put(11);
        for (char c : std::string_view("NETSCAPE2.0"))
            put(static_cast<std::uint8_t>(c));
        put(3);
        put(1);
        putWord(loopCount);
        put(0);
    }
}

void GifWriter::addComment(std::string_view text)
{
    put(0x21);
    put(0xFE);
    putSubBlocks(std::vector<std::uint8_t>(text.begin(), text.end()));
}

void GifWriter::addFrame(const Frame& frame)
{
    if (frame.width < 1 || frame.height < 1 || frame.left < 0 || frame.top < 0
        || frame.left + frame.width > m_width || frame.top + frame.height > m_height)
        throw std::invalid_argument("GIF frame outside the canvas");
    if (frame.pixels.size() != std::size_t(frame.width) * std::size_t(frame.height))
        throw std::invalid_argument("GIF frame pixel count does not match its size");
    // Larger indexes would clash with the LZW control codes: with 8 colours, 8 is already the
    // clear code.
    const int colours = 1 << m_minCodeSize;
    if (std::any_of(frame.pixels.begin(), frame.pixels.end(), [&](std::uint8_t p) { return p >= colours; }))
        throw std::invalid_argument("GIF frame uses an index beyond the palette");

    // Graphic control extension: disposal, transparency, delay.
    put(0x21);
    put(0xF9);
    put(4);
    // Disposal sits in bits 2 to 4, and bit 0 says whether the transparent index counts. A
    // negative index means no transparency.
    put(static_cast<std::uint8_t>(((frame.disposal & 7) << 2) | (frame.transparentIndex >= 0 ? 1 : 0)));
    putWord(frame.delayCentiseconds);
    put(static_cast<std::uint8_t>(frame.transparentIndex >= 0 ? frame.transparentIndex : 0));
    put(0);

    put(0x2C);
    putWord(frame.left);
    putWord(frame.top);
    putWord(frame.width);
    putWord(frame.height);
    put(0);  // no local colour table, not interlaced

    put(static_cast<std::uint8_t>(m_minCodeSize));
    putSubBlocks(compress(frame.pixels));
}

// Moves the buffer out, so the writer must not be used afterwards.
std::vector<std::uint8_t> GifWriter::finish()
{
    put(0x3B);
    return std::move(m_bytes);
}

// Low byte first, as GIF wants: 320 becomes 0x40 0x01. Bits above the sixteenth are dropped.
void GifWriter::putWord(int value)
{
    put(static_cast<std::uint8_t>(value & 0xFF));
    put(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The length is a single byte, hence 255 at most: 600 bytes become blocks of 255, 255 and 90. The
// closing zero ends the chain, and empty data gives just that zero.
void GifWriter::putSubBlocks(const std::vector<std::uint8_t>& data)
{
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        put(static_cast<std::uint8_t>(n));
        m_bytes.insert(m_bytes.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
    }
    put(0);
}

// LZW: extends the current run while the table knows it, then writes its code and stores the
// longer run. With a code size of 3, pixels 1 1 1 1 give clear (8), 1, 10, 1, end (9), where 10
// stands for the pair 1 1. Needs at least one pixel, which addFrame ensures.
std::vector<std::uint8_t> GifWriter::compress(const std::vector<std::uint8_t>& pixels) const
{
    const int clearCode = 1 << m_minCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = m_minCodeSize + 1;
    int nextCode = endCode + 1;
    std::unordered_map<std::uint32_t, int> table;
    CodePacker packer;

    // The decoder adds each entry one code later than we do, so the width grows
    // after a code is written, judged on the entries made before it.
    auto emit = [&](int code) {
        packer.put(code, codeSize);
        // With a code size of 3, codes start 4 bits wide and entries at 10. Once 10 to 15 are
        // taken, the next code is still written with 4 bits and the one after it with 5.
        if (nextCode >= (1 << codeSize) && codeSize < 12)
            ++codeSize;
    };

    packer.put(clearCode, codeSize);
    int prefix = pixels.front();
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        // A prefix is below 4096 and a pixel below 256, so the two never overlap and each pair has
        // its own key.
        const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | pixels[i];
        if (auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (nextCode < kMaxCodes) {
            table.emplace(key, nextCode++);
        } else {
            // The table is full, so the decoder is told to start over. The clear code must still
            // have the old width, so the reset comes after it.
            packer.put(clearCode, codeSize);
            table.clear();
            codeSize = m_minCodeSize + 1;
            nextCode = endCode + 1;
        }
        // This pixel was not part of the code just written, so it begins the next run.
        prefix = pixels[i];
    }
    // The last run is still unwritten here. Writing it may widen the codes, and the end code then
    // uses the new width, as the decoder expects.
    emit(prefix);
    packer.put(endCode, codeSize);
    return packer.finish();
}
