/*
 * Converts a raw number to an onboarding step, and a step to its label in the stepper.
 */
#include "app/onboarding/QivletOnboardingStep.h"

#include "foundation/LinuxWording.h"

namespace QivletOnboardingSteps {

std::optional<QivletOnboardingStep> fromRawValue(qint64 raw)
{
    // The unsigned cast lets one comparison reject both ends: -1 becomes the largest quint64
    // value, far beyond the size of allCases.
    if (static_cast<quint64>(raw) >= allCases.size())
        return std::nullopt;
    return allCases[static_cast<std::size_t>(raw)];
}

QString stepperLabel(QivletOnboardingStep step)
{
    switch (step) {
    case QivletOnboardingStep::welcome:
        return QStringLiteral("欢迎");
    case QivletOnboardingStep::dialogPermissions:
        return LinuxWording::text(LinuxWording::Text::onboardingDialogStep);
    case QivletOnboardingStep::settingsPermissions:
        return LinuxWording::text(LinuxWording::Text::onboardingSettingsStep);
    case QivletOnboardingStep::tryInput:
        return QStringLiteral("开始体验");
    }
    return {};
}

}  // namespace QivletOnboardingSteps
