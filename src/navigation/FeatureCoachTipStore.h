#pragma once

#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipID.h"

#include <QString>

// The seen flag of each feature tip: one Boolean per tip in the user defaults, true
// once the tip was dismissed or its shortcut used; a missing key reads as not seen.
// Keeps nothing in memory.
namespace FeatureCoachTipStore {

// "Qivlet.FeatureCoachTip.seen." directly followed by the raw value.
QString seenKey(FeatureCoachTipID tip);

bool isSeen(FeatureCoachTipID tip, UserDefaults& defaults = UserDefaults::standard());
void markSeen(FeatureCoachTipID tip, UserDefaults& defaults = UserDefaults::standard());
// Removes the key of every tip, in declaration order. Only the onboarding replay
// calls it.
void resetAllSeen(UserDefaults& defaults = UserDefaults::standard());

}  // namespace FeatureCoachTipStore
