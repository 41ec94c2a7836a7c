import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The binding of the studio's selected key: its summary, the shortcut / macro picker
// (locked while a voice preset fixes the binding) and the matching editor, the
// shortcut editor while the key's macro is empty, else the macro editor.
ColumnLayout {
    id: controls

    property QtObject studio: null
    property bool isEmbedded: false
    readonly property bool isMacro: studio ? studio.selectedKeyBindingMode === "macro" : false
    readonly property QtObject keys: studio ? studio.keyInspector : null

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            objectName: "bindingSummary"
            Layout.fillWidth: true
            text: controls.keys ? controls.keys.summary : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
            color: controls.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
        }
        Text {
            objectName: "bindingKind"
            text: controls.keys ? controls.keys.bindingKindText : ""
            textFormat: Text.PlainText
            font: QivletUI.font.caption
            color: controls.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
        }
    }

    Row {
        objectName: "bindingModePicker"
        enabled: !(controls.keys && controls.keys.isBindingModeLocked)
        spacing: 0
        Repeater {
            model: [{ text: qsTr("快捷键"), mode: "shortcut" }, { text: qsTr("宏"), mode: "macro" }]
            delegate: KeyBindingButton {
                required property var modelData
                objectName: "bindingMode_" + modelData.mode
                implicitWidth: 64
                text: modelData.text
                checked: controls.studio && controls.studio.selectedKeyBindingMode === modelData.mode
                isEmbedded: controls.isEmbedded
                onClicked: controls.studio.selectedKeyBindingMode = modelData.mode
            }
        }
    }

    Loader {
        objectName: "shortcutEditorLoader"
        Layout.fillWidth: true
        active: !controls.isMacro
        visible: active
        sourceComponent: ShortcutBindingEditor {
            studio: controls.studio
            isEmbedded: controls.isEmbedded
        }
    }
    Loader {
        objectName: "macroEditorLoader"
        Layout.fillWidth: true
        active: controls.isMacro
        visible: active
        sourceComponent: MacroEditor {
            studio: controls.studio
            isEmbedded: controls.isEmbedded
        }
    }
}
