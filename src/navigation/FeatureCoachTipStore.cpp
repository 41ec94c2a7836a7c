/*
 * Reading, marking and resetting all build their key through seenKey(), so they meet at the same
 * entry; for deviceConnect it is "Qivlet.FeatureCoachTip.seen.tip.device.connect".
 */
#include "navigation/FeatureCoachTipStore.h"

namespace FeatureCoachTipStore {

QString seenKey(FeatureCoachTipID tip) { return QStringLiteral("Qivlet.FeatureCoachTip.seen.") + FeatureCoachTipIDs::id(tip); }

bool isSeen(FeatureCoachTipID tip, UserDefaults& defaults) { return defaults.boolValue(seenKey(tip)).value_or(false); }

void markSeen(FeatureCoachTipID tip, UserDefaults& defaults) { defaults.setBool(seenKey(tip), true); }

void resetAllSeen(UserDefaults& defaults)
{
    for (FeatureCoachTipID tip : RawValues::allCases<FeatureCoachTipID>())
        defaults.remove(seenKey(tip));
}

}  // namespace FeatureCoachTipStore
