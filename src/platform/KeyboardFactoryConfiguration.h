#pragma once

#include <QByteArray>

// What a keyboard holds as it leaves the factory, in its firmware's own terms: per
// mode the four keys (HID usages, or a macro of action and parameter bytes that plays
// in their place, and a description) and the effect bytes of the nine light states;
// one brightness. The simulated keyboard starts from it, and the studio takes it for
// what a keyboard holds before the studio first wrote it.
namespace KeyboardFactoryConfiguration {

inline constexpr int kModes = 4;
inline constexpr int kKeysPerMode = 4;
inline constexpr int kBrightness = 35;

// A key as the firmware keeps it.
struct Key {
    QByteArray hidCodes;
    QByteArray macro;
    QByteArray description;
    bool operator==(const Key&) const = default;
};

// Mode 0-3, key 0-3 (voice, approve, reject, submit): voice F18, approve Return,
// reject the first mode's Down, Down, Return (its "No" in an older choice list),
// Backspace in the second mode and Escape in the others, submit Backspace.
Key key(int mode, int key);
// The effects of the light states in state order, the same in every mode.
QByteArray lightMapping(int mode);

}  // namespace KeyboardFactoryConfiguration
