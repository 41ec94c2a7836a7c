#pragma once

#include "platform/SystemSound.h"

#include <QString>

#include <map>
#include <memory>

class QSoundEffect;

// Sounds from WAV files in one folder (by default <share>/sounds, see
// Paths::shareDir()): the sound "Bottle" is <folder>/Bottle.wav. Each name's
// effect is made on its first play and kept. A name that is empty, holds a "/" or
// starts with "." is none, so no name reaches outside the folder. The beep is the
// display server's bell.
class QtSystemSound final : public SystemSound {
public:
    QtSystemSound();
    explicit QtSystemSound(QString folder);
    ~QtSystemSound() override;

    bool contains(const QString& name) const override;
    void stop(const QString& name) override;
    void play(const QString& name) override;
    void beep() override;

    QString folder() const { return m_folder; }
    // The file of a valid name (whether or not it exists); empty for an invalid one.
    QString fileOf(const QString& name) const;

private:
    QString m_folder;
    std::map<QString, std::unique_ptr<QSoundEffect>> m_effects;
};
