import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The page "四键键帽": a preview of the expanded island's key pad over one card per
// key cap (shown, role, title, symbol, colour) and the reset. Every edit is written
// at once through the model; the cards show what the settings then hold.
QivletWrappedSettingsPane {
    id: page

    // The application's island state (NimboBarState); its agent status lights the preview.
    property QtObject islandState: null
    readonly property alias model: rules

    objectName: "keyPadSettingsPane"
    title: "四键键帽"

    onVisibleChanged: if (visible) rules.appeared()
    Component.onCompleted: rules.appeared()

    QivletKeyPadSettingsPaneModel {
        id: rules
        state: page.islandState
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16

        Text {
            objectName: "keyPadDescription"
            Layout.fillWidth: true
            text: qsTr("配置展开岛四键的外观与动作。隐藏后键区会压缩布局。")
            wrapMode: Text.Wrap
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.secondaryText
        }

        Text {
            objectName: "keyPadStatusMessage"
            visible: rules.statusMessage.length > 0
            Layout.fillWidth: true
            text: rules.statusMessage
            textFormat: Text.PlainText
            font: QivletUI.systemFont(12, Font.Medium)
            color: QivletSettingsTheme.accentBlue
        }

        QivletSettingsCard {
            Layout.fillWidth: true
            sectionTitle: "预览"

            Item {
                Layout.fillWidth: true
                implicitHeight: previewPad.implicitHeight + 28

                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    anchors.topMargin: 4
                    anchors.bottomMargin: 4
                    radius: 12
                    color: Qt.rgba(0, 0, 0, 0.55)
                }

                NimboBarCommandKeyPad {
                    id: previewPad
                    objectName: "keyPadPreview"
                    anchors.fill: parent
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    anchors.topMargin: 14
                    anchors.bottomMargin: 14
                    keys: rules.previewKeys
                    highlightStatus: rules.highlightStatus
                    onKeyClicked: index => rules.previewKeyClicked(index)
                }
            }
        }

        // The number of caps only: a reload keeps the cards, and a title field its focus.
        Repeater {
            model: rules.slots.length

            delegate: QivletKeyPadSlotCard {
                required property int index
                Layout.fillWidth: true
                paneModel: rules
                slot: rules.slots[index] ?? ({})
            }
        }

        QivletSecondaryButton {
            objectName: "keyPadResetButton"
            text: "重置为默认"
            onClicked: rules.resetToDefaults()
        }
    }
}
