#pragma once

#include "platform/MicrophoneAccess.h"

// Linux keeps no microphone permission per application: recording is possible
// exactly when the audio server offers an input. So the status is authorised
// when Qt Multimedia lists an audio input and denied otherwise, never undecided,
// and a request answers what a read gives.
class QtMicrophoneAccess final : public MicrophoneAccess {
public:
    Status status() const override;
    void requestAccess(Completion completion) override;
};
