import QtQuick
import QivletConfigUI

// The onboarding's secondary action: the primary label colour on the control
// background, the background at 70 % while pressed.
OnboardingButton {
    pressedFillOpacity: 0.7
}
