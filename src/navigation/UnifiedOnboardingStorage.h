#pragma once

class FeatureCoachTipController;
class UserDefaults;

// The onboarding's stored progress and its reset for a replay.
namespace UnifiedOnboardingStorage {

inline constexpr const char* completedKey = "Qivlet.UnifiedOnboarding.v2.completed";
inline constexpr const char* currentStepKey = "Qivlet.UnifiedOnboarding.v2.currentStep";
inline constexpr const char* micPreGrantedKey = "Qivlet.UnifiedOnboarding.v2.micPreGranted";
inline constexpr const char* pastePreGrantedKey = "Qivlet.UnifiedOnboarding.v2.pastePreGranted";

// The completion flag; missing reads as false.
bool isCompleted(const UserDefaults& defaults);

// Puts the onboarding back to a first run and makes every feature tip showable
// again: the completion flag is written false, the saved step removed, every seen
// tip cleared and the presented tip hidden at once (interest in tips is kept).
// The microphone and paste flags stay. Callers set their own copy of the
// completion flag to false afterwards.
void resetForReplay();
// The same on an explicit store and controller.
void resetForReplay(UserDefaults& defaults, FeatureCoachTipController& controller);

}  // namespace UnifiedOnboardingStorage
