/*
 * Translates between X key codes, virtual key codes and modifier flags by scanning small constant
 * tables, in either direction. On top of these stateless lookups, press() and release() keep the
 * held modifiers and a Caps Lock toggle, which press() combines into the flags of the key-down it
 * returns. Both must see the events in order, since the flags depend on what came before.
 */
#include "platform/X11KeyDecoder.h"

#include <array>
#include <utility>

namespace {

// Kernel key code → virtual key code: the ANSI-layout positions, then the
// named keys (Return, Escape, Backspace, Tab, Space, Caps Lock, F1-F20, Delete,
// the arrows).
constexpr std::array<std::pair<quint8, quint16>, 78> kPositions{{
    {30, 0},  {31, 1},  {32, 2},  {33, 3},  {35, 4},  {34, 5},  {44, 6},  {45, 7},  {46, 8},  {47, 9},
    {48, 11}, {16, 12}, {17, 13}, {18, 14}, {19, 15}, {21, 16}, {20, 17}, {2, 18},  {3, 19},  {4, 20},
    {5, 21},  {7, 22},  {6, 23},  {13, 24}, {10, 25}, {8, 26},  {12, 27}, {9, 28},  {11, 29}, {27, 30},
    {24, 31}, {26, 33}, {22, 32}, {23, 34}, {25, 35}, {40, 39}, {38, 37}, {36, 38}, {39, 41}, {43, 42},
    {37, 40}, {51, 43}, {53, 44}, {49, 45}, {50, 46}, {52, 47}, {41, 50},
    {28, 36}, {1, 53}, {14, 51}, {15, 48}, {57, 49}, {58, 57},
    {59, 122}, {60, 120}, {61, 99}, {62, 118}, {63, 96}, {64, 97}, {65, 98}, {66, 100}, {67, 101}, {68, 109},
    {87, 103}, {88, 111}, {183, 105}, {184, 107}, {185, 113}, {186, 106}, {187, 64}, {188, 79}, {189, 80},
    {190, 90}, {111, 117}, {106, 124}, {105, 123}, {108, 125}, {103, 126},
}};

// Kernel key code → modifier flag: left and right shift, control, alt, super.
constexpr std::array<std::pair<quint8, quint32>, 8> kModifiers{{
    {42, GlobalKeyEvent::shift},  {54, GlobalKeyEvent::shift},  {29, GlobalKeyEvent::control}, {97, GlobalKeyEvent::control},
    {56, GlobalKeyEvent::option}, {100, GlobalKeyEvent::option}, {125, GlobalKeyEvent::command}, {126, GlobalKeyEvent::command},
}};

// Core-protocol modifier state bits (Shift, Lock, Control, Mod1 = Alt,
// Mod4 = Super) → modifier flag.
constexpr std::array<std::pair<unsigned, quint32>, 5> kStateFlags{{
    {1u << 0, GlobalKeyEvent::shift}, {1u << 1, GlobalKeyEvent::capsLock}, {1u << 2, GlobalKeyEvent::control},
    {1u << 3, GlobalKeyEvent::option}, {1u << 6, GlobalKeyEvent::command},
}};

constexpr quint8 kEvdevOffset = 8;

}  // namespace

// Key code 38 is kernel code 30, which gives position 0. As 0 is a real virtual key code, a
// missing one has to be nullopt.
std::optional<quint16> X11KeyDecoder::ansiCode(quint8 keycode)
{
    if (keycode < kEvdevOffset)
        return std::nullopt;
    const int kernel = keycode - kEvdevOffset;
    for (const auto& [code, position] : kPositions) {
        if (code == kernel)
            return position;
    }
    return std::nullopt;
}

quint32 X11KeyDecoder::modifierFlag(quint8 keycode)
{
    for (const auto& [code, flag] : kModifiers) {
        if (keycode == code + kEvdevOffset)
            return flag;
    }
    return 0;
}

// The reverse scan of the same table: position 0 finds kernel code 30 and returns 38. The largest
// kernel code listed is 190, so the sum fits in quint8.
std::optional<quint8> X11KeyDecoder::keycodeOf(quint16 virtualKey)
{
    for (const auto& [code, position] : kPositions) {
        if (position == virtualKey)
            return quint8(code + kEvdevOffset);
    }
    return std::nullopt;
}

// State 0x5 has bits 0 and 2 set, giving shift and control; stateOfFlags turns those back into
// 0x5.
quint32 X11KeyDecoder::flagsOfState(unsigned state)
{
    quint32 flags = 0;
    for (const auto& [mask, flag] : kStateFlags) {
        if (state & mask)
            flags |= flag;
    }
    return flags;
}

unsigned X11KeyDecoder::stateOfFlags(quint32 flags)
{
    unsigned state = 0;
    for (const auto& [mask, flag] : kStateFlags) {
        if (flags & flag)
            state |= mask;
    }
    return state;
}

std::optional<GlobalKeyEvent> X11KeyDecoder::press(quint8 keycode)
{
    constexpr int kCapsLock = 58;
    if (keycode - kEvdevOffset == kCapsLock) {
        // Flips on the press alone; release() leaves it as it is. It counts from off after a
        // reset, not from the server's lock state.
        m_capsLock = !m_capsLock;
        return std::nullopt;
    }
    if (modifierFlag(keycode)) {
        // Held by key rather than by flag: with both shifts down (50 and 62), releasing one still
        // leaves shift set.
        m_held.set(keycode);
        return std::nullopt;
    }
    const std::optional<quint16> code = ansiCode(keycode);
    if (!code)
        return std::nullopt;
    quint32 modifiers = m_capsLock ? GlobalKeyEvent::capsLock : 0;
    // Left and right keys of a kind yield the same flag, so OR-ing them is harmless.
    for (int key = 0; key < int(m_held.size()); ++key) {
        if (m_held.test(size_t(key)))
            modifiers |= modifierFlag(quint8(key));
    }
    return GlobalKeyEvent{*code, modifiers};
}

void X11KeyDecoder::release(quint8 keycode)
{
    // Also called for ordinary keys, whose bit was never set, so clearing it changes nothing.
    m_held.reset(keycode);
}
