/*
 * Reads and writes the mute switch straight in the standard user defaults, keeping no copy, and
 * lets it decide whether the interaction sound plays.
 */
#include "app/island/NimboBarIslandSoundSettings.h"

#include "foundation/UserDefaults.h"
#include "platform/SystemSound.h"

NimboBarIslandSoundSettings::NimboBarIslandSoundSettings(QObject* parent) : QObject(parent)
{
    // The defaults report a change by key, so other keys are filtered out here. With `this` as
    // context the connection ends with the object.
    connect(&UserDefaults::standard(), &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(soundMutedKey))
            emit soundMutedChanged();
    });
}

bool NimboBarIslandSoundSettings::isSoundMuted()
{
    return UserDefaults::standard().boolValue(QString::fromLatin1(soundMutedKey)).value_or(false);
}

void NimboBarIslandSoundSettings::storeSoundMuted(bool muted)
{
    UserDefaults::standard().setBool(QString::fromLatin1(soundMutedKey), muted);
}

void NimboBarIslandSoundSettings::playInteractionIfEnabled()
{
    if (isSoundMuted())
        return;
    // Without a shared player there is not even the beep.
    SystemSound* const sound = SystemSound::shared();
    if (!sound)
        return;
    const QString name = QString::fromLatin1(interactionSoundName);
    if (sound->contains(name)) {
        sound->stop(name);
        sound->play(name);
    } else {
        sound->beep();
    }
}
