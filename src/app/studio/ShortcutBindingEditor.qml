import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The shortcut editor of the studio's selected key: the modifier toggles with their
// clear button, the main-key field, and the combination hint while a modifier is on.
ColumnLayout {
    id: editor

    property QtObject studio: null
    property bool isEmbedded: false
    // Its own binding when no studio is given.
    property ShortcutBindingEditorModel model: ShortcutBindingEditorModel { studio: editor.studio }

    readonly property color secondary: isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel

    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            text: qsTr("修饰键")
            textFormat: Text.PlainText
            font: QivletUI.font.callout
            color: editor.secondary
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            Repeater {
                model: editor.model.modifierOptions
                delegate: KeyBindingButton {
                    required property var modelData
                    objectName: "modifierToggle_" + modelData.raw
                    text: modelData.symbol
                    font: QivletUI.systemFont(13, Font.Medium)
                    leftPadding: 6
                    rightPadding: 6
                    implicitWidth: Math.max(30, implicitContentWidth + leftPadding + rightPadding)
                    checked: editor.model.modifiers.indexOf(modelData.raw) >= 0
                    isEmbedded: editor.isEmbedded
                    ToolTip.visible: hovered
                    ToolTip.text: modelData.name
                    onClicked: editor.model.setModifierOn(modelData.raw, !checked)
                }
            }
            KeyBindingButton {
                objectName: "clearModifiersButton"
                visible: editor.model.hasModifiers
                text: qsTr("清除")
                isEmbedded: editor.isEmbedded
                onClicked: editor.model.clearModifiers()
            }
            Item { Layout.fillWidth: true }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            text: qsTr("主键")
            textFormat: Text.PlainText
            font: QivletUI.font.callout
            color: editor.secondary
        }
        PrimaryKeyInputField {
            objectName: "primaryKeyField"
            Layout.fillWidth: true
            model: editor.model
            isEmbedded: editor.isEmbedded
        }
    }

    Text {
        objectName: "combinationHint"
        Layout.fillWidth: true
        visible: editor.model.hasModifiers
        text: editor.model.combinationHint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletUI.font.caption
        color: editor.secondary
    }
}
