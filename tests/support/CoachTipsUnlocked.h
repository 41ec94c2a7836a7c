#pragma once

#include "foundation/UserDefaults.h"
#include "navigation/FeatureCoachTipStore.h"
#include "navigation/UnifiedOnboardingStorage.h"

// The onboarding marked done while this lives, so that the coach tips may show; then the
// mark goes and every tip reads unseen again.
class CoachTipsUnlocked {
public:
    CoachTipsUnlocked() { m_defaults.setBool(completedKey(), true); }
    ~CoachTipsUnlocked()
    {
        m_defaults.remove(completedKey());
        FeatureCoachTipStore::resetAllSeen(m_defaults);
    }
    CoachTipsUnlocked(const CoachTipsUnlocked&) = delete;
    CoachTipsUnlocked& operator=(const CoachTipsUnlocked&) = delete;

private:
    static QString completedKey() { return QString::fromLatin1(UnifiedOnboardingStorage::completedKey); }
    UserDefaults& m_defaults = UserDefaults::standard();
};
