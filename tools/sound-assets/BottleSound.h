#pragma once

#include <cstdint>
#include <vector>

// The island's interaction sound, "Bottle": a short, soft, hollow pop. Two partials
// (a tone that glides down a little and its twelfth, which dies away sooner) under
// a quick attack and an exponential decay, ended by a short fade to silence so
// that the last sample is zero and the sound never clicks when it stops.
namespace BottleSound {

inline constexpr int kSampleRate = 44100;
inline constexpr double kDurationSeconds = 0.32;
// The loudest sample as a fraction of full scale.
inline constexpr double kPeak = 0.6;

// 16-bit mono samples at kSampleRate.
std::vector<std::int16_t> samples();

}  // namespace BottleSound
