import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// The onboarding's text action: a label without background whose whole 34-point
// row, padding included, takes the pointer; the label turns secondary while pressed.
T.Button {
    id: control

    font: QivletUI.systemFont(14, Font.Medium)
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
        color: control.down ? QivletSystemColors.secondaryLabel : QivletSystemColors.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: null
}
