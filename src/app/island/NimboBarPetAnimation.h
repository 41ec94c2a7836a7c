#pragma once

#include "island/NimboBarPetAnimationSpeed.h"
#include "island/NimboBarPetAnimationStyle.h"

// How the island pet moves: a pure function of the style, the speed and the time,
// so every pet of one style and speed moves in step and a rebuilt one goes on
// where it was. t is in seconds since 2001-01-01 00:00 UTC.
namespace NimboBarPetAnimation {

inline constexpr double kReferenceDateOffset = 978307200;  // 2001-01-01 UTC in seconds since 1970

struct Frame {
    double scale = 1;    // about the pet's centre, both axes
    double offsetY = 0;  // points, negative is up
    double opacity = 1;

    friend bool operator==(const Frame&, const Frame&) = default;
};

// Seconds of one blink state: half the speed's period (1.2, 0.7, 0.4).
double blinkStep(NimboBarPetAnimationSpeed speed);

// none: still. breathe: p = (sin(2πt/P) + 1) / 2, scale 0.92 + 0.08p, opacity
// 0.75 + 0.25p. bounce: up by 4·|sin(2πt/P)|. blink: opacity 0.25 in the odd
// steps of t, 1 in the even ones.
Frame frame(NimboBarPetAnimationStyle style, NimboBarPetAnimationSpeed speed, double t);

}  // namespace NimboBarPetAnimation
