#pragma once

#include "platform/KeyStroke.h"

#include <QList>

// Posts synthetic key presses and releases by keysym, whatever the layout: a
// keysym is put on a spare key code (one that carries no keysym) for as long as
// it is needed and the code is mapped back afterwards. GUI thread.
class KeyPoster {
public:
    virtual ~KeyPoster() = default;

    // The display's poster, shared by everything that posts keys, so that no two
    // posters hand out the same spare code.
    static KeyPoster& system();

    // Posts the strokes in order. Each keysym of the burst goes on a spare code of
    // its own, so that a client reading the key map late still reads every stroke
    // right; a keysym that is held or was posted moments ago keeps its code. False,
    // with nothing posted, when there is no display or too few spare codes.
    virtual bool post(const QList<KeyStroke>& burst) = 0;
    bool post(const KeyStroke& stroke) { return post(QList<KeyStroke>{stroke}); }

    // How many keysyms not yet on a code one burst may still bring.
    virtual int spareCodeCount() = 0;
};
