import QtQuick
import QivletConfig
import QivletConfigUI

// The agent's status line: a green dot while the daemon runs (grey otherwise),
// "LED 跟随 IDE 状态" and the daemon's short Bluetooth label.
Row {
    id: line

    property DeviceInfoViewModel model
    property bool cards: false

    spacing: 6

    Rectangle {
        objectName: "agentDot"
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 8
        radius: 4
        color: line.model && line.model.isAgentRunning ? QivletSystemColors.green
                                                        : QivletUI.withOpacity(QivletSystemColors.gray, 0.4)
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "LED 跟随 IDE 状态"
        textFormat: Text.PlainText
        font: QivletUI.font.callout
        color: line.cards ? QivletSettingsTheme.primaryText : QivletSystemColors.label
    }
    Text {
        objectName: "agentShortLabel"
        anchors.verticalCenter: parent.verticalCenter
        text: line.model ? line.model.agentBluetoothShortLabel : ""
        textFormat: Text.PlainText
        font: QivletUI.font.callout
        color: line.cards ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
    }
}
