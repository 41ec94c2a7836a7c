#pragma once

#include <QString>

// The desktop's short sounds: named sounds of our own and the alert beep. Call it
// on the GUI thread. The application installs one for the whole run (setShared);
// tests install a recording one.
class SystemSound {
public:
    virtual ~SystemSound() = default;

    // Whether a sound of that name can be played.
    virtual bool contains(const QString& name) const = 0;
    // Cuts the named sound off if it plays; nothing otherwise.
    virtual void stop(const QString& name) = 0;
    // Plays the named sound from its start; nothing for a name it does not contain.
    virtual void play(const QString& name) = 0;
    // The desktop's alert beep.
    virtual void beep() = 0;

    // The installed one, or nullptr while none is (then nothing sounds).
    static SystemSound* shared();
    // Not owned; nullptr uninstalls.
    static void setShared(SystemSound* sound);
};
