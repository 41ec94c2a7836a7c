import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The user dictionary: the header with its add button, one card of entries (or the
// dashed empty card), and the editor sheet for adding or editing one entry. Every
// change goes to the store at once.
ColumnLayout {
    id: pane

    property QivletVoiceDictionaryPaneModel model: QivletVoiceDictionaryPaneModel {}

    spacing: 16

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        VoicePaneHeader {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            title: "词典"
            subtitle: "转写完成后按词条做本地替换；较长短语优先匹配。"
        }
        QivletPrimaryButton {
            objectName: "addEntryButton"
            Layout.alignment: Qt.AlignTop
            text: "添加"
            symbol: "plus"
            font: QivletUI.systemFont(12, Font.DemiBold)
            leftPadding: 11
            rightPadding: 11
            topPadding: 5
            bottomPadding: 5
            onClicked: pane.model.beginAdd()
        }
    }

    VoiceEmptyStateCard {
        objectName: "dictionaryEmptyCard"
        visible: pane.model.isEmpty
        Layout.fillWidth: true
        title: "暂无词条"
        message: QivletWording.text("voiceDictionaryEmpty")
    }

    Rectangle {
        objectName: "dictionaryCard"
        visible: !pane.model.isEmpty
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight
        radius: 14
        color: QivletSettingsTheme.cardBackground

        ColumnLayout {
            id: rows
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0

            Repeater {
                model: pane.model.entries
                delegate: ColumnLayout {
                    id: slot
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0

                    VoiceDictionaryRow {
                        objectName: "dictionaryEntry_" + slot.modelData.id
                        Layout.fillWidth: true
                        entry: slot.modelData
                        onToggled: on => pane.model.setEntryEnabled(slot.modelData.id, on)
                        onEdit: pane.model.beginEdit(slot.modelData.id)
                        onRemove: pane.model.remove(slot.modelData.id)
                    }
                    Rectangle {
                        objectName: "entryDivider"
                        visible: slot.index < pane.model.entries.length - 1
                        Layout.fillWidth: true
                        Layout.leftMargin: 18
                        implicitHeight: 1
                        color: QivletSettingsTheme.divider
                    }
                }
            }
        }
    }

    VoiceDictionaryEditor {
        id: editor
        objectName: "dictionaryEditor"
        model: pane.model
    }

    function syncEditor() {
        if (!pane.Window.window)
            return
        if (pane.model.showsEditor) editor.open(); else editor.close()
    }
    Connections {
        target: pane.model
        function onEditorChanged() { pane.syncEditor() }
    }
    Window.onWindowChanged: Qt.callLater(syncEditor)
}
