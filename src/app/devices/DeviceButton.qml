import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// A small button of the device pages: "bordered", "prominent" (accent fill) or
// "borderless" (text only, caption size); `destructive` turns its text red; `tint`
// is the accent of the prominent fill and the borderless text. Disabled, every kind
// takes the design system's disabled look. Its help shows on hover also while the
// action is disabled, which is when it says why.
Item {
    id: root

    property string text
    property string symbol
    property string kind: "bordered"
    property bool destructive: false
    property bool actionEnabled: true
    property string help
    property color tint: QivletSystemColors.accent
    property font font: kind === "borderless" ? QivletUI.font.caption : QivletUI.systemFont(12, Font.Medium)
    property real verticalPadding: kind === "borderless" ? 1 : 4

    signal clicked()

    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight

    readonly property color textColor: !actionEnabled ? QivletUI.colorToken.disabledLabel
        : destructive ? QivletSystemColors.red
        : kind === "prominent" ? QivletSystemColors.white
        : kind === "borderless" ? tint
        : QivletSystemColors.label

    T.Button {
        id: button
        objectName: "button"
        anchors.fill: parent
        enabled: root.actionEnabled
        text: root.text
        font: root.font
        leftPadding: root.kind === "borderless" ? 2 : 10
        rightPadding: leftPadding
        topPadding: root.verticalPadding
        bottomPadding: root.verticalPadding
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        onClicked: root.clicked()

        contentItem: QivletButtonLabel {
            text: root.text
            symbol: root.symbol
            font: root.font
            color: root.textColor
        }

        QivletFocusRing { controlRadius: root.kind === "borderless" ? 3 : 6 }

        background: Rectangle {
            visible: root.kind !== "borderless"
            radius: 6
            color: !button.enabled ? QivletUI.colorToken.disabledFill
                : root.kind === "prominent"
                ? QivletUI.withOpacity(root.destructive ? QivletSystemColors.red : root.tint,
                                       button.down ? 0.8 : 1)
                : (button.down ? QivletUI.colorToken.hover : QivletUI.colorToken.control)
            QivletOutline {
                anchors.fill: parent
                visible: root.kind === "bordered"
                radius: 6
            }
        }
    }

    HoverHandler { id: hover }
    ToolTip.visible: root.help.length > 0 && hover.hovered
    ToolTip.delay: 600
    ToolTip.text: root.help
}
