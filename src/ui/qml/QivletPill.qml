import QtQuick
import QtQuick.Templates as T
import QivletConfigUI

// A capsule around a short text: neutral, or tinted with an accent colour (12 % in
// the fill, 35 % in the border).
T.Control {
    id: control

    property string text
    // Optional colour; leave undefined for the neutral pill.
    property var accent: undefined
    readonly property bool hasAccent: accent !== undefined && accent !== null

    font: QivletUI.font.subhead
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset, implicitContentHeight + topPadding + bottomPadding)

    contentItem: Text {
        text: control.text
        font: control.font
        color: QivletSystemColors.label
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: QivletUI.radius.pill
        color: control.hasAccent ? QivletUI.withOpacity(control.accent, 0.12)
                                 : QivletUI.withOpacity(QivletSystemColors.textBackground, 0.72)
    }

    QivletOutline {
        anchors.fill: parent
        z: 1
        radius: QivletUI.radius.pill
        color: control.hasAccent ? QivletUI.withOpacity(control.accent, 0.35) : QivletUI.colorToken.border
    }
}
