import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QivletConfigUI

// A small bordered button of the key binding editors. `prominent` fills it with the
// accent colour, `destructive` draws its text red; a checkable one shows its checked
// state with the accent fill.
T.Button {
    id: control

    property string symbol
    property bool prominent: false
    property bool destructive: false
    property bool isEmbedded: false

    readonly property color accent: isEmbedded ? QivletSettingsTheme.accentBlue : QivletSystemColors.accent
    readonly property bool filled: prominent || checked

    font: QivletUI.font.caption
    leftPadding: 8
    rightPadding: 8
    topPadding: 3
    bottomPadding: 3
    implicitWidth: Math.max(22, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(22, implicitContentHeight + topPadding + bottomPadding)
    opacity: enabled ? 1 : 0.45
    hoverEnabled: true

    ToolTip.delay: 600

    contentItem: QivletButtonLabel {
        text: control.text
        symbol: control.symbol
        font: control.font
        color: control.filled ? "white"
             : control.destructive ? QivletSystemColors.red
             : control.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
    }

    background: Rectangle {
        radius: 5
        color: control.filled ? (control.down ? Qt.darker(control.accent, 1.15) : control.accent)
             : control.down ? QivletUI.colorToken.hover : QivletUI.colorToken.control
        border.width: control.filled ? 0 : 1
        border.color: QivletUI.withOpacity(QivletSystemColors.label, 0.14)
    }

    QivletFocusRing { controlRadius: 5 }
}
