#pragma once

#include "platform/MicrophoneAccess.h"

#include <memory>

// Linux's microphone access (QtMicrophoneAccess), made by the media module on the
// first read; loaded from then on. Without the module there is no microphone to
// record from: denied.
class OnDemandMicrophoneAccess final : public MicrophoneAccess {
public:
    OnDemandMicrophoneAccess();
    ~OnDemandMicrophoneAccess() override;

    Status status() const override;
    bool isLoaded() const override { return m_access != nullptr; }
    void requestAccess(Completion completion) override;

private:
    MicrophoneAccess* access() const;

    mutable std::unique_ptr<MicrophoneAccess> m_access;
};
