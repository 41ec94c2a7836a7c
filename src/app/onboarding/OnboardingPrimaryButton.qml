import QtQuick
import QivletConfigUI

// The onboarding's primary action: a white label on the accent colour, the
// background at 82 % while pressed.
OnboardingButton {
    leftPadding: 18
    rightPadding: 18
    labelColor: QivletSystemColors.white
    fillColor: QivletSystemColors.accent
    pressedFillOpacity: 0.82
}
