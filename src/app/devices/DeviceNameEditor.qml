import QtQuick
import QtQuick.Controls
import QivletConfig
import QivletConfigUI

// The rename editor: the name field (Return saves), "保存" and "取消", and under them
// why the typed name is refused or what it becomes. It stays open across a
// disconnection; saving needs the keyboard's command channel.
Column {
    id: editor

    property DeviceInfoViewModel model
    property real fieldWidth: 160

    spacing: 4
    baselineOffset: fieldRow.y + fieldRow.baselineOffset

    Row {
        id: fieldRow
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

    Row {
        objectName: "nameNotice"
        visible: noticeText.text.length > 0
        spacing: 4
        QivletSymbol {
            anchors.top: parent.top
            anchors.topMargin: 1
            name: editor.model && editor.model.nameRefused ? "exclamationmark.triangle.fill" : "info.circle"
            size: 11
            color: editor.model && editor.model.nameRefused ? QivletSystemColors.orange : QivletSettingsTheme.secondaryText
        }
        Text {
            id: noticeText
            objectName: "nameNoticeText"
            width: Math.max(editor.fieldWidth, fieldRow.width) - 15
            text: editor.model ? editor.model.nameNotice : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.font.caption
            color: editor.model && editor.model.nameRefused ? QivletSystemColors.orange : QivletSettingsTheme.secondaryText
        }
    }
}
