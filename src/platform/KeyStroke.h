#pragma once

#include <QtGlobal>

// One press or release of the key that carries an X keysym.
struct KeyStroke {
    quint32 keysym = 0;
    bool down = true;
    // What the stroke stands for in the voice services' virtual key codes and
    // event flags (Fn/Globe: 63, with 0x800000 on the press). X posts only the
    // keysym; the recording poster keeps these for tests.
    quint16 keyCode = 0;
    quint64 flags = 0;

    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};
