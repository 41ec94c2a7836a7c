import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// The onboarding's primary action: a white label on the accent colour, the
// background at 82 % while pressed. No look of its own when disabled.
T.Button {
    id: control

    font: QivletUI.systemFont(14, Font.DemiBold)
    leftPadding: 18
    rightPadding: 18
    topPadding: 0
    bottomPadding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 34

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: QivletSystemColors.white
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 7
        color: QivletUI.withOpacity(QivletSystemColors.accent, control.down ? 0.82 : 1)
    }
}
