#pragma once

#include <cstdint>
#include <vector>

// The bytes of a RIFF WAVE file of 16-bit PCM mono samples.
namespace WaveFile {

std::vector<std::uint8_t> encode(const std::vector<std::int16_t>& samples, int sampleRate);

}  // namespace WaveFile
