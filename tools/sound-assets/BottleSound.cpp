/*
 * Synthesises the pop in two passes: the first fills a floating-point buffer with two enveloped
 * partials, the second scales that buffer by its own peak into 16-bit samples. The scale is known
 * only once the whole wave exists, hence the intermediate buffer.
 */
#include "BottleSound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BottleSound {

std::vector<std::int16_t> samples()
{
    const int count = int(std::lround(kDurationSeconds * kSampleRate));
    const double attack = 0.006;    // seconds to full level
    const double release = 0.012;   // the closing fade to silence
    const double decay = 0.075;     // time constant of the main tone
    const double overtoneDecay = 0.035;
    const double startHz = 700;
    const double endHz = 620;
    const double glide = 0.05;      // time constant of the downward glide

    std::vector<double> wave(static_cast<std::size_t>(count));
    double phase = 0;
    double overtonePhase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        const double hz = endHz + (startHz - endHz) * std::exp(-t / glide);
        // Phase is summed step by step because hz changes with every sample; computing sin(2 * pi
        // * hz * t) directly would distort the glide.
        phase += 2 * std::numbers::pi * hz / kSampleRate;
        overtonePhase += 2 * std::numbers::pi * 3 * hz / kSampleRate;
        const double rise = std::min(1.0, t / attack);
        const double fall = std::clamp((kDurationSeconds - t) / release, 0.0, 1.0);
        wave[std::size_t(i)] = rise * fall
                               * (std::exp(-t / decay) * std::sin(phase)
                                  + 0.25 * std::exp(-t / overtoneDecay) * std::sin(overtonePhase));
    }
    double loudest = 0;
    for (const double value : wave)
        loudest = std::max(loudest, std::abs(value));
    std::vector<std::int16_t> out(wave.size());
    // Dividing by loudest puts the peak at 0.6 * 32767, about 19660, however the partials add up,
    // so the cast stays in range.
    for (std::size_t i = 0; i < wave.size(); ++i)
        out[i] = std::int16_t(std::lround(wave[i] / loudest * kPeak * 32767));
    out.back() = 0;
    return out;
}

}  // namespace BottleSound
