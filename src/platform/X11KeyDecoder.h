#pragma once

#include "platform/GlobalKeyEvent.h"

#include <QtGlobal>

#include <bitset>
#include <optional>

// Turns the raw key presses and releases of an X server (evdev key codes: the
// kernel's code + 8) into key-downs by position: it keeps track of the held
// modifier keys and maps the key to its virtual key code (the ANSI-layout
// position, or the code of a named key: Return, F1-F20, the arrows, ...). Keys
// with no such code, and the modifier keys themselves, give no key-down.
class X11KeyDecoder {
public:
    std::optional<GlobalKeyEvent> press(quint8 keycode);
    void release(quint8 keycode);
    void reset()
    {
        m_held.reset();
        m_capsLock = false;
    }

    // The virtual key code of an evdev key code, if the key has one.
    static std::optional<quint16> ansiCode(quint8 keycode);
    // The evdev key code of a virtual key code, if the key has one.
    static std::optional<quint8> keycodeOf(quint16 virtualKey);
    // Modifier flags of a core-protocol key state and back (Shift, Lock, Control,
    // Mod1 and Mod4; other bits are dropped).
    static quint32 flagsOfState(unsigned state);
    static unsigned stateOfFlags(quint32 flags);
    // The modifier flag of a modifier key, else 0.
    static quint32 modifierFlag(quint8 keycode);

private:
    std::bitset<256> m_held;  // modifier keys down
    bool m_capsLock = false;
};
