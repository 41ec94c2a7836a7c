import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// The onboarding's secondary action: the primary label colour on the control
// background, the background at 70 % while pressed. No look of its own when disabled.
T.Button {
    id: control

    font: QivletUI.systemFont(14, Font.DemiBold)
    leftPadding: 16
    rightPadding: 16
    topPadding: 0
    bottomPadding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 34

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: QivletSystemColors.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 7
        color: QivletUI.withOpacity(QivletSystemColors.controlBackground, control.down ? 0.7 : 1)
    }
}
