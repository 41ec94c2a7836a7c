import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The local record of dictations, one card per day, newest first; each record shows
// its time and text, a retry for a cancelled or failed one, and copy and delete in
// its menu. An empty history shows the dashed card with its tip.
ColumnLayout {
    id: pane

    property QivletVoiceHistoryPaneModel model: QivletVoiceHistoryPaneModel {}

    spacing: 16

    VoicePaneHeader {
        Layout.fillWidth: true
        title: "历史记录"
        subtitle: "本机口述转写记录。保存多久请到「通用设置」里设。"
    }

    VoiceEmptyStateCard {
        objectName: "historyEmptyCard"
        visible: pane.model.isEmpty
        Layout.fillWidth: true
        title: "暂无历史记录"
        message: "试录或按下语音键完成转写后，记录会出现在这里。"
    }
    // The empty history's tip below its card, in room of its own: it covers none of it.
    Item {
        objectName: "historyTipArea"
        visible: pane.model.isEmpty
        Layout.fillWidth: true
        Layout.topMargin: -pane.spacing * (1 - historyTip.shown)
        implicitHeight: historyTip.bubbleSpace

        FeatureCoachTipAnchor {
            id: historyTip
            tipId: "tip.voice.empty_history"
            isActive: pane.model.isEmpty
            alignment: Qt.AlignTop | Qt.AlignRight
            enablePrimaryAction: true
        }
    }

    Repeater {
        model: pane.model.sections
        delegate: ColumnLayout {
            id: section
            required property var modelData
            objectName: "historyDay_" + modelData.day
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "dayTitle"
                Layout.topMargin: 4
                text: section.modelData.title
                textFormat: Text.PlainText
                font: QivletUI.systemFont(12, Font.DemiBold)
                color: QivletSettingsTheme.tertiaryText
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: records.implicitHeight
                radius: 14
                color: QivletSettingsTheme.cardBackground

                ColumnLayout {
                    id: records
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 0

                    Repeater {
                        model: section.modelData.records
                        delegate: ColumnLayout {
                            id: slot
                            required property var modelData
                            required property int index
                            Layout.fillWidth: true
                            spacing: 0

                            VoiceHistoryRow {
                                objectName: "historyRecord_" + slot.modelData.id
                                Layout.fillWidth: true
                                record: slot.modelData
                                onRetry: pane.model.retry(slot.modelData.id)
                                onCopy: pane.model.copy(slot.modelData.id)
                                onRemove: pane.model.remove(slot.modelData.id)
                            }
                            Rectangle {
                                objectName: "recordDivider"
                                visible: slot.index < section.modelData.records.length - 1
                                Layout.fillWidth: true
                                Layout.leftMargin: 72
                                implicitHeight: 1
                                color: QivletSettingsTheme.divider
                            }
                        }
                    }
                }
            }
        }
    }
}
