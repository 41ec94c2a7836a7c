import QtQuick
import QivletConfig
import QivletConfigUI

// The device name, selectable for copying, and while connected a pencil that opens
// the rename editor. The card layout puts a keyboard symbol before it.
Row {
    id: row

    property DeviceInfoViewModel model
    property bool cards: false

    spacing: 6
    baselineOffset: nameText.y + nameText.baselineOffset

    QivletSymbol {
        visible: row.cards
        anchors.verticalCenter: parent.verticalCenter
        name: "keyboard"
        size: 13
        color: QivletSettingsTheme.primaryText
    }
    TextEdit {
        id: nameText
        objectName: "deviceName"
        anchors.verticalCenter: parent.verticalCenter
        text: row.model ? row.model.deviceNameText : ""
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        font: QivletUI.font.body
        color: row.cards ? QivletSettingsTheme.primaryText : QivletSystemColors.label
        selectedTextColor: QivletSystemColors.selectedText
        selectionColor: QivletSystemColors.selectedContentBackground
    }
    DeviceButton {
        objectName: "pencilButton"
        visible: row.model ? row.model.isConnected : false
        anchors.verticalCenter: parent.verticalCenter
        kind: "borderless"
        symbol: "pencil"
        help: row.cards ? "修改设备名称" : ""
        onClicked: row.model.beginNameEditing()
    }
}
