import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// The onboarding's buttons: the label centred in a row 34 high, padded on both
// sides, on a rounded fill that fades while pressed; disabled, the design system's
// disabled look.
T.Button {
    id: control

    property color labelColor: QivletSystemColors.label
    // The fill behind the label and its opacity while pressed.
    property color fillColor: QivletSystemColors.controlBackground
    property real pressedFillOpacity: 1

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
        color: control.enabled ? control.labelColor : QivletUI.colorToken.disabledLabel
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 7
        color: control.enabled ? QivletUI.withOpacity(control.fillColor, control.down ? control.pressedFillOpacity : 1)
                               : QivletUI.colorToken.disabledFill
    }
}
