#pragma once

#include "app/onboarding/QivletOnboardingPermissionKind.h"

#include <chrono>

class AgentLinkControl;
struct VoicePermissionServices;

// The onboarding's request of one permission.
namespace OnboardingPermissionRequests {

// How long a request keeps the relay's own permission prompt back.
inline constexpr int holdBackSeconds = 60;
// When a request looks again whether the permission is still missing.
inline constexpr std::chrono::milliseconds followUpDelay{1000};

// Holds the relay's prompt back, asks for the permission and, one second later,
// opens its pane when it is still missing (its own addresses, then the combined
// privacy settings). The Bluetooth request connects the keyboard only while the
// application, not the agent daemon, owns it (`agentLink` none: never). A missing
// microphone has nothing to ask for: its request is MissingMicrophone's action,
// with no follow-up.
void requestSingleOnboardingPermission(QivletOnboardingPermissionKind kind, const VoicePermissionServices& services,
                                       const AgentLinkControl* agentLink);

}  // namespace OnboardingPermissionRequests
