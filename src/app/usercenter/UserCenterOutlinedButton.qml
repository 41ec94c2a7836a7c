import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// What the account page's secondary and danger buttons share: the text in 13 medium
// inset 14 at the sides, on a rounded box of the control fill under a 1 pt border.
// Pressing dims the fill only; there is no hover and no separate disabled look. The
// caller gives the height (36 as a rule).
T.Button {
    id: control

    property color labelColor
    property color borderColor

    font: QivletUI.systemFont(13, Font.Medium)
    leftPadding: 14
    rightPadding: 14
    topPadding: 0
    bottomPadding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        objectName: "buttonBox"
        radius: 10
        color: QivletUI.withOpacity(QivletSettingsTheme.controlFill, control.down ? 0.75 : 1)
        border.width: 1
        border.color: control.borderColor
    }
}
