/*
 * Reads the completion flag from a given store and clears the saved progress, step by step, in
 * that store and in the tip controller.
 */
#include "navigation/UnifiedOnboardingStorage.h"

#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipController.h"
#include "navigation/FeatureCoachTipStore.h"

namespace UnifiedOnboardingStorage {

bool isCompleted(const UserDefaults& defaults)
{
    return defaults.boolValue(QString::fromLatin1(completedKey)).value_or(false);
}

void resetForReplay() { resetForReplay(UserDefaults::standard(), FeatureCoachTipController::shared()); }

void resetForReplay(UserDefaults& defaults, FeatureCoachTipController& controller)
{
    defaults.setBool(QString::fromLatin1(completedKey), false);
    defaults.remove(QString::fromLatin1(currentStepKey));
    FeatureCoachTipStore::resetAllSeen(defaults);
    // The controller is told last, when the store already holds the reset state.
    controller.setPresented(std::nullopt);
}

}  // namespace UnifiedOnboardingStorage
