#pragma once

#include "platform/SpeechSwitches.h"

// Linux desktops have no Siri or Dictation switch that could keep speech input
// off, so every such switch reads as on.
class LinuxSpeechSwitches final : public SpeechSwitches {
public:
    std::optional<bool> readBooleanPreference(const QString&, const QString&) const override { return true; }
};
