import QtQuick
import QtQuick.Controls
import QivletConfig
import QivletConfigUI

// The rename editor: the name field (Return saves), "保存" and "取消". It stays open
// across a disconnection; saving needs the keyboard's command channel.
Row {
    id: editor

    property DeviceInfoViewModel model
    property real fieldWidth: 160

    spacing: 4
    baselineOffset: field.y + field.baselineOffset

    TextField {
        id: field
        objectName: "nameField"
        anchors.verticalCenter: parent.verticalCenter
        width: editor.fieldWidth
        placeholderText: "最长 15 字节"
        font: QivletUI.font.callout
        color: QivletSystemColors.text
        placeholderTextColor: QivletSystemColors.placeholderText
        selectByMouse: true
        focus: true
        text: editor.model ? editor.model.editableName : ""
        onTextEdited: if (editor.model) editor.model.editableName = text
        onAccepted: if (editor.model) editor.model.submitNameChange()
        leftPadding: 6
        rightPadding: 6
        topPadding: 3
        bottomPadding: 3
        background: Rectangle {
            radius: 5
            color: QivletSystemColors.textBackground
            border.width: 1
            border.color: field.activeFocus ? QivletSystemColors.accent : QivletSystemColors.separator
        }
    }
    DeviceButton {
        objectName: "saveNameButton"
        anchors.verticalCenter: parent.verticalCenter
        text: "保存"
        kind: "prominent"
        actionEnabled: editor.model ? editor.model.canSaveName : false
        onClicked: editor.model.submitNameChange()
    }
    DeviceButton {
        objectName: "cancelNameButton"
        anchors.verticalCenter: parent.verticalCenter
        text: "取消"
        onClicked: editor.model.cancelNameEditing()
    }
}
