import QtQuick
import QtQuick.Controls
import QivletConfig
import QivletConfigUI

// The daemon's buttons: "启动"/"停止" and "卸载" while the agent is installed, else
// "安装并启用" (disabled, with a spinner in the form, while an operation runs).
Row {
    id: buttons

    property DeviceInfoViewModel model
    property bool cards: false

    readonly property bool installed: model ? model.isAgentInstalled : false

    spacing: 8

    DeviceButton {
        objectName: "startStopButton"
        visible: buttons.installed
        anchors.verticalCenter: parent.verticalCenter
        text: buttons.model ? buttons.model.startStopTitle : ""
        actionEnabled: buttons.model ? buttons.model.startStopEnabled : false
        help: buttons.cards || !buttons.model ? "" : buttons.model.startStopHelp
        onClicked: buttons.model.toggleAgentRunning()
    }
    DeviceButton {
        objectName: "uninstallButton"
        visible: buttons.installed
        anchors.verticalCenter: parent.verticalCenter
        text: "卸载"
        destructive: true
        onClicked: buttons.model.uninstallAgent()
    }
    BusyIndicator {
        objectName: "installProgress"
        visible: !buttons.cards && !buttons.installed && !!buttons.model && !buttons.model.installEnabled
        running: visible
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
    }
    DeviceButton {
        objectName: "installButton"
        visible: !buttons.installed
        anchors.verticalCenter: parent.verticalCenter
        text: "安装并启用"
        kind: "prominent"
        actionEnabled: buttons.model ? buttons.model.installEnabled : false
        onClicked: buttons.model.installAgent()
    }
}
