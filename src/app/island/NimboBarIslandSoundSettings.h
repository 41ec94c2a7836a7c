#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The island's interaction sound and its switch, the user-defaults Boolean
// "lab.morvu.nimbobar.island.soundMuted" (true: silent; absent, or a value that is
// no Boolean, counts as false, so the sound is on by default). Every view that
// binds the switch binds the stored key, so a change shows everywhere at once.
//
// In QML a singleton: `soundMuted` reads and writes the stored key and follows
// changes of it; `playInteraction()` plays the sound unless it is muted.
class NimboBarIslandSoundSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool soundMuted READ soundMuted WRITE setSoundMuted NOTIFY soundMutedChanged)
public:
    static constexpr const char* soundMutedKey = "lab.morvu.nimbobar.island.soundMuted";
    // The system sound the island plays.
    static constexpr const char* interactionSoundName = "Bottle";

    explicit NimboBarIslandSoundSettings(QObject* parent = nullptr);

    // Of the standard user defaults.
    static bool isSoundMuted();
    static void storeSoundMuted(bool muted);

    // Unless the stored switch says muted: the sound "Bottle" cut off if it still
    // plays and played from its start, or the alert beep where there is no such
    // sound. No rate limit of its own; GUI thread.
    static void playInteractionIfEnabled();

    bool soundMuted() const { return isSoundMuted(); }
    void setSoundMuted(bool muted) { storeSoundMuted(muted); }
    Q_INVOKABLE void playInteraction() { playInteractionIfEnabled(); }

signals:
    void soundMutedChanged();
};
