#pragma once

#include "platform/SpeechPermissionReset.h"

// Linux keeps no speech-recognition permission that could be reset: the reset
// cannot run and says so.
class LinuxSpeechPermissionReset final : public SpeechPermissionReset {
public:
    void reset(const QString& applicationId, Completion completion) override;
};
