#pragma once

#include "studio/QivletModeSlot.h"
#include "voice/VoiceRouteAction.h"
#include "voice/VoiceTriggerBinding.h"

#include <QString>

#include <optional>

// One row of the voice route table.
struct VoiceRoute {
    VoiceTriggerBinding binding;
    VoiceRouteAction action;
    QivletModeSlot mode = QivletModeSlot::mode0;
    std::optional<QString> compatibilityLabel;  // "F20 F19 兼容" or "旧版 F18 兼容"

    friend bool operator==(const VoiceRoute&, const VoiceRoute&) = default;
};
