#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// The onboarding's four steps, in their order; the raw value is what is stored
// under "Qivlet.UnifiedOnboarding.v2.currentStep".
enum class QivletOnboardingStep {
    welcome = 0,
    dialogPermissions = 1,
    settingsPermissions = 2,
    tryInput = 3,
};

namespace QivletOnboardingSteps {

inline constexpr std::array<QivletOnboardingStep, 4> allCases{
    QivletOnboardingStep::welcome, QivletOnboardingStep::dialogPermissions, QivletOnboardingStep::settingsPermissions,
    QivletOnboardingStep::tryInput};

constexpr int rawValue(QivletOnboardingStep step) { return static_cast<int>(step); }
// The step of 0 to 3; none for any other number, negative ones included.
std::optional<QivletOnboardingStep> fromRawValue(qint64 raw);

// The stepper's label: "欢迎", "蓝牙与语音", "按键权限", "开始体验".
QString stepperLabel(QivletOnboardingStep step);

}  // namespace QivletOnboardingSteps
