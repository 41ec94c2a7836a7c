#pragma once

#include "app/onboarding/QivletOnboardingPermissionKind.h"

#include <functional>

// The three operations the onboarding may ask of the view that shows it.
struct QivletOnboardingActions {
    // Requests one permission, and opens its pane when it is still missing afterwards.
    std::function<void(QivletOnboardingPermissionKind)> requestPermission;
    // Re-reads every permission without asking the user.
    std::function<void()> recheckPermissions;
    // Starts a dictation, or ends the running one, as the voice key does.
    std::function<void()> toggleTryExperience;
};
