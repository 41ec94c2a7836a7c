#pragma once

#include "platform/SystemSound.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

class QSoundEffect;

// Sounds from WAV files in one folder (the application's is <share>/sounds, see
// Paths::shareDir()): the sound "Bottle" is <folder>/Bottle.wav. Each name's
// effect is made on its first play and kept. A name that is empty, holds a "/" or
// starts with "." is none, so no name reaches outside the folder; and while the
// desktop has no audio output there is no sound at all. The beep is the display
// server's bell.
class QtSystemSound final : public SystemSound {
public:
    // Whether the desktop has an audio output to play on.
    using OutputCheck = std::function<bool()>;

    explicit QtSystemSound(QString folder, OutputCheck hasOutput = &QtSystemSound::hasAudioOutput);
    ~QtSystemSound() override;

    // The desktop's default audio output exists.
    static bool hasAudioOutput();

    bool contains(const QString& name) const override;
    void stop(const QString& name) override;
    void play(const QString& name) override;
    void beep() override;

    QString folder() const { return m_folder; }
    // The file of a valid name (whether or not it exists); empty for an invalid one.
    QString fileOf(const QString& name) const;

private:
    QString m_folder;
    OutputCheck m_hasOutput;
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
};
