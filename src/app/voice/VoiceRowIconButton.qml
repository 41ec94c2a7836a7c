import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QivletConfigUI

// A borderless symbol button of a list row, with its tooltip on hover.
T.Button {
    id: control

    property string symbol
    property string toolTip
    property color tint: QivletSettingsTheme.secondaryText

    implicitWidth: 24
    implicitHeight: 24
    hoverEnabled: true

    contentItem: QivletSymbol {
        name: control.symbol
        size: 13
        color: control.tint
        opacity: control.down ? 0.6 : 1
    }
    background: Item {}

    ToolTip.visible: hovered && toolTip.length > 0
    ToolTip.delay: 600
    ToolTip.text: toolTip
}
