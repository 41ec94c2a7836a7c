#pragma once

#include "platform/SystemSound.h"

#include <memory>

// The desktop's sounds (QtSystemSound), made by the media module on the first use.
// Without the module nothing sounds.
class OnDemandSystemSound final : public SystemSound {
public:
    // The application's sounds: <share>/sounds (see Paths::shareDir()).
    OnDemandSystemSound();
    explicit OnDemandSystemSound(QString folder);
    ~OnDemandSystemSound() override;

    bool contains(const QString& name) const override;
    void stop(const QString& name) override;
    void play(const QString& name) override;
    void beep() override;

    QString folder() const { return m_folder; }

private:
    SystemSound* sound() const;

    QString m_folder;
    mutable std::unique_ptr<SystemSound> m_sound;
};
