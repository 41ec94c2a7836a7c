#pragma once

#include "platform/MicrophonePermissionReset.h"

// Linux desktops keep no per-application microphone permission that a program
// could reset; this reports so and changes nothing.
class LinuxMicrophonePermissionReset final : public MicrophonePermissionReset {
public:
    bool isSupported() const override { return false; }
    void reset(const QString& applicationId, Completion completion) override;
};
