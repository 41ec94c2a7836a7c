import QtQuick
import QivletConfigUI

// The onboarding's text action: a label without background whose whole 34-point
// row, padding included, takes the pointer; the label turns secondary while pressed.
OnboardingButton {
    font: QivletUI.systemFont(14, Font.Medium)
    labelColor: down ? QivletSystemColors.secondaryLabel : QivletSystemColors.label
    background: null
}
