/*
 * Builds a whole WAVE file in memory: a 44-byte header, then the samples, appended in order to one
 * byte vector. Both size fields come from the sample count up front, so nothing is patched
 * afterwards.
 */
#include "WaveFile.h"

#include <cstring>

namespace WaveFile {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Low byte first, as RIFF requires, whatever the host's byte order: 44100 (0xAC44) becomes 44
    // AC 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(value >> shift));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + std::strlen(tag)); }

}  // namespace

std::vector<std::uint8_t> encode(const std::vector<std::int16_t>& samples, int sampleRate)
{
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts the bytes after this field: 36 of header plus the data, so 14112 samples give 36 +
    // 28224 = 28260.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);                           // the format chunk's size
    put16(out, 1);                            // PCM
    put16(out, 1);                            // mono
    put32(out, std::uint32_t(sampleRate));
    put32(out, std::uint32_t(sampleRate) * 2);  // bytes per second
    put16(out, 2);                            // bytes per frame
    put16(out, 16);                           // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (const std::int16_t sample : samples)
        put16(out, std::uint16_t(sample));
    return out;
}

}  // namespace WaveFile
