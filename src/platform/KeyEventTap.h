#pragma once

#include "platform/GlobalKeyEvent.h"

#include <QList>
#include <QtGlobal>

#include <functional>

// One event seen by a key event tap before any application gets it.
struct TappedKeyEvent {
    static constexpr quint32 keyDown = 10;
    static constexpr quint32 keyUp = 11;
    // The platform switched the tap off; the tap reports it as an event.
    static constexpr quint32 tapDisabledByTimeout = 0xFFFFFFFE;
    static constexpr quint32 tapDisabledByUserInput = 0xFFFFFFFF;

    quint32 type = keyDown;
    quint16 keyCode = 0;      // virtual key code
    quint64 flags = 0;        // GlobalKeyEvent's modifier flags
    bool autorepeat = false;
    qint64 userData = 0;      // the poster's marker; 0 for hardware events

    friend bool operator==(const TappedKeyEvent&, const TappedKeyEvent&) = default;
};

// A key, with its exact modifiers (GlobalKeyEvent's flags), that a tap must see.
struct TapKey {
    quint16 keyCode = 0;  // virtual key code
    quint32 modifiers = 0;

    friend bool operator==(const TapKey&, const TapKey&) = default;
};

// An active filter over the desktop's key-downs and key-ups: the handler decides
// for each event whether it goes on to the applications or is swallowed. Start,
// stop and the handler run on the GUI thread.
class KeyEventTap {
public:
    enum class Verdict { pass, swallow };
    using Handler = std::function<Verdict(const TappedKeyEvent&)>;

    virtual ~KeyEventTap() = default;

    // The keys the handler must see. A tap may see more (one that sees every key
    // ignores the list) but never fewer. False when the platform refuses one of
    // them; a running tap then sees none.
    virtual bool setKeys(const QList<TapKey>& keys) = 0;
    // False when the platform refuses the tap; it then stays stopped.
    virtual bool start(Handler handler) = 0;
    virtual void stop() = 0;
    // Switches a tap back on after the platform switched it off.
    virtual void reenable() = 0;
    virtual bool isInstalled() const = 0;
    // Of the keys the last refused start or setKeys() asked for, those another
    // program holds already (so that the tap may take them once it lets go); empty
    // when nothing was refused or for another reason.
    virtual QList<TapKey> heldElsewhere() const { return {}; }
};
