#pragma once

#include <QtGlobal>

// One key-down seen anywhere on the desktop. `keyCode` is the key's position on
// the ANSI layout (a = 0, s = 1, … the codes hotkeys are written against);
// `modifiers` holds the flags below for the modifiers held at that moment.
struct GlobalKeyEvent {
    quint16 keyCode = 0;
    quint32 modifiers = 0;

    static constexpr quint32 capsLock = 0x10000;
    static constexpr quint32 shift = 0x20000;
    static constexpr quint32 control = 0x40000;
    static constexpr quint32 option = 0x80000;   // Alt
    static constexpr quint32 command = 0x100000;  // Super on Linux
    static constexpr quint32 function = 0x800000;

    bool operator==(const GlobalKeyEvent&) const = default;
};
