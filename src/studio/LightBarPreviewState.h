#pragma once

#include "keyboard/IDEState.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Light-bar states of earlier versions, still accepted in stored light mappings,
// and acted out by the canvas's light-bar preview. The raw value is the case name.
enum class LightBarPreviewState { aiRunning, waitingApproval, stopped, taskCompleted };

namespace LightBarPreviewStates {

inline constexpr std::array<LightBarPreviewState, 4> allCases{
    LightBarPreviewState::aiRunning, LightBarPreviewState::waitingApproval, LightBarPreviewState::stopped,
    LightBarPreviewState::taskCompleted};

QString rawValue(LightBarPreviewState state);
std::optional<LightBarPreviewState> fromRawValue(QStringView raw);

// The light state each stands for: preToolUse, permissionRequest, stop, taskCompleted.
IDEState ideState(LightBarPreviewState state);

}  // namespace LightBarPreviewStates
