#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// Virtual key codes of the voice relay (the keyboard-event key codes the relay's
// routes and events use) and their link to the HID usages the studio stores.
namespace VoiceKeyCodes {

inline constexpr quint16 kF18 = 79;
inline constexpr quint16 kF19 = 80;
inline constexpr quint16 kFn = 63;
inline constexpr quint16 kEmojiShadow = 179;
// X has no Fn/Globe key (the kernel's Fn code lies beyond X key codes): the relay
// holds the keysym F20 in its place, whose own key is the microphone mute of
// common layouts.
inline constexpr quint32 kFnRelayKeysym = 0xFFD1;

inline constexpr quint8 kHidF19 = 0x6E;

inline constexpr int kNone = -1;

// Usages 0x04-0x6E, indexed by usage - 4.
inline constexpr std::array<int, 107> kFromHidUsage{
    // a-z
    0, 11, 8, 2, 14, 3, 5, 4, 34, 38, 40, 37, 46, 45, 31, 35, 12, 15, 1, 17, 32, 9, 13, 7, 16, 6,
    // 1-9, 0
    18, 19, 20, 21, 23, 22, 26, 28, 25, 29,
    // Return, Escape, Delete, Tab, Space
    36, 53, 51, 48, 49,
    // 0x2D-0x38 punctuation
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    // Caps Lock
    57,
    // F1-F12
    122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111,
    // 0x46-0x4B
    kNone, kNone, kNone, kNone, kNone, kNone,
    // Forward Delete
    117,
    // End, Page Down
    kNone, kNone,
    // Right, Left, Down, Up
    124, 123, 125, 126,
    // 0x53-0x67
    kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
    kNone, kNone, kNone, kNone, kNone, kNone,
    // F13-F19
    105, 107, 113, 106, 64, 79, 80};

// The virtual key code of a HID keyboard-page usage; none outside the table.
constexpr std::optional<quint16> fromHidUsage(quint8 usage)
{
    const quint8 index = static_cast<quint8>(usage - 4);
    if (index >= kFromHidUsage.size() || kFromHidUsage[index] == kNone)
        return std::nullopt;
    return static_cast<quint16>(kFromHidUsage[index]);
}

// A short English name: "Return", "F19", "A", "↑"; "Key 42" for unnamed keys.
QString keyName(quint16 keyCode);

}  // namespace VoiceKeyCodes
