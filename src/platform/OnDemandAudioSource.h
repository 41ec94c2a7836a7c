#pragma once

#include "platform/AudioSource.h"

#include <memory>

// The default audio input (QtAudioSource), made by the media module on the first start.
// Without the module a start says so and nothing runs.
class OnDemandAudioSource final : public AudioSource {
public:
    OnDemandAudioSource();
    ~OnDemandAudioSource() override;

    QString start(Sink sink) override;
    void stop() override;
    bool isRunning() const override;

private:
    std::unique_ptr<AudioSource> m_source;
};
