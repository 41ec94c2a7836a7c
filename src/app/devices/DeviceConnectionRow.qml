import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The card layout's connection row: a status dot and the holder's word (the link's
// status while nobody holds the keyboard), then
// "查询状态" and "断开" while connected, else the connect button.
RowLayout {
    id: row

    property DeviceInfoViewModel model

    readonly property bool connected: model ? model.isConnected : false

    spacing: 8

    Rectangle {
        objectName: "connectionDot"
        width: 8
        height: 8
        radius: 4
        color: row.model && row.model.keyboardHeld ? QivletSystemColors.green : QivletSystemColors.orange
    }
    Text {
        objectName: "connectionStatus"
        Layout.fillWidth: true
        text: row.model ? row.model.connectionStatusText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font: QivletUI.font.callout
        color: QivletSettingsTheme.secondaryText
    }
    Item { Layout.minimumWidth: 4 }
    DeviceButton {
        objectName: "queryButton"
        visible: row.connected
        text: "查询状态"
        onClicked: row.model.queryDeviceStatus()
    }
    DeviceButton {
        objectName: "disconnectButton"
        visible: row.connected
        text: "断开"
        destructive: true
        onClicked: row.model.disconnectKeyboard()
    }
    DeviceButton {
        objectName: "connectButton"
        visible: !row.connected
        text: row.model ? row.model.connectButtonTitle : "连接设备"
        kind: "prominent"
        actionEnabled: row.model ? row.model.connectEnabled : false
        help: row.model ? row.model.connectHelp : ""
        onClicked: row.model.connectKeyboard()
    }
}
