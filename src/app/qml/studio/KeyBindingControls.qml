import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The binding of the studio's selected key: the shortcut / macro picker and the
// matching editor, the shortcut editor while the key's macro is empty, else the
// macro editor.
ColumnLayout {
    id: controls

    property QtObject studio: null
    property bool isEmbedded: false
    readonly property bool isMacro: studio ? studio.selectedKeyBindingMode === "macro" : false

    spacing: 10

    Row {
        objectName: "bindingModePicker"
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
