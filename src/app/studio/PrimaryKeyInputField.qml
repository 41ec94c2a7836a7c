import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The main-key field: pressed anywhere but on its chevron it takes the keyboard and
// records the next key; the chevron opens the key list. It shows only the main key.
Item {
    id: field

    // The editor's model; a field of its own keeps its own binding.
    property ShortcutBindingEditorModel model: ShortcutBindingEditorModel {}
    property bool isEmbedded: false

    readonly property bool recording: model.isRecording
    readonly property color accent: isEmbedded ? QivletSettingsTheme.accentBlue : QivletSystemColors.accent
    readonly property color secondary: isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel

    implicitWidth: 240
    implicitHeight: 36

    ToolTip.visible: hover.hovered && !menu.visible
    ToolTip.delay: 600
    ToolTip.text: qsTr("直接按键设置主键，点击箭头展开下拉列表。")
    HoverHandler { id: hover }

    Rectangle {
        objectName: "fieldBackground"
        anchors.fill: parent
        radius: 8
        color: field.isEmbedded ? QivletSettingsTheme.cardBackground : QivletSystemColors.textBackground
        border.width: field.recording ? 1.5 : 1
        border.color: field.recording ? field.accent : Qt.rgba(0, 0, 0, 0.12)
    }

    KeyCaptureItem {
        id: capture
        objectName: "keyCapture"
        anchors.fill: parent
        anchors.rightMargin: 38
        editor: field.model
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 10 - 48
        spacing: 8

        QivletSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: field.recording ? "keyboard.badge.ellipsis" : "keyboard"
            size: 14
            color: field.recording ? field.accent : field.secondary
        }
        Text {
            objectName: "keyText"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 30
            text: field.model.displayText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: QivletUI.font.callout
            color: field.model.keyCode !== 0 || field.recording
                   ? (field.isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label)
                   : field.secondary
        }
    }

    T.Button {
        id: chevron
        objectName: "keyMenuButton"
        QivletFocusRing { controlRadius: 6 }
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        hoverEnabled: true
        ToolTip.visible: hovered && !menu.visible
        ToolTip.delay: 600
        ToolTip.text: qsTr("展开下拉列表")
        onClicked: menu.open()
        contentItem: QivletSymbol {
            name: "chevron.down"
            size: 11
            font.weight: Font.DemiBold
            color: field.secondary
        }
        background: Item {}
    }

    KeyBindingMenuPopup {
        id: menu
        objectName: "keyMenu"
        x: field.width - width
        y: field.height + 2
        width: 200
        isEmbedded: field.isEmbedded
        dividerAfterFirst: true
        options: [{ text: qsTr("直接按下键盘快捷键即可"), value: 0 }].concat(field.model.keyOptions)
        currentIndex: -1
        onChosen: index => index === 0 ? field.model.chooseNoKey() : field.model.chooseKey(options[index].value)
    }
}
