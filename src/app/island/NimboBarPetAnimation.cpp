/*
 * Computes a pet's pose from the time alone, using a sine wave for the smooth styles and a step
 * count for blinking. Nothing is kept between calls.
 */
#include "app/island/NimboBarPetAnimation.h"

#include <cmath>
#include <numbers>

namespace NimboBarPetAnimation {

double blinkStep(NimboBarPetAnimationSpeed speed) { return NimboBarPetAnimationSpeeds::period(speed) / 2; }

Frame frame(NimboBarPetAnimationStyle style, NimboBarPetAnimationSpeed speed, double t)
{
    const double period = NimboBarPetAnimationSpeeds::period(speed);
    // Goes from -1 to 1 and back once per period. For breathe, a quarter period gives p = 1, so
    // scale and opacity are 1; three quarters gives p = 0, so 0.92 and 0.75.
    const double wave = std::sin(2 * std::numbers::pi * t / period);
    switch (style) {
    case NimboBarPetAnimationStyle::none: return {};
    case NimboBarPetAnimationStyle::breathe: {
        const double p = (wave + 1) / 2;
        return {0.92 + 0.08 * p, 0, 0.75 + 0.25 * p};
    }
    // The absolute value makes two hops per period, and the offset stays between -4 and 0.
    case NimboBarPetAnimationStyle::bounce: return {1, -4 * std::abs(wave), 1};
    case NimboBarPetAnimationStyle::blink: {
        // With a step of 0.7, t = 1.5 is step 2, even, so opacity 1. Testing the remainder against
        // 0 also works before the reference date, where odd steps leave -1.
        const double n = std::floor(t / blinkStep(speed));
        return {1, 0, std::fmod(n, 2) != 0 ? 0.25 : 1};
    }
    }
    return {};
}

}  // namespace NimboBarPetAnimation
