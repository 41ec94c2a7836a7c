import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The general voice settings: a trial recording, the relay's routes and status, how
// long the history stays and the two ways to the user centre and the voice key.
// Everything it shows and does is its model's.
ColumnLayout {
    id: pane

    property QivletVoiceGeneralConfigPaneModel model: QivletVoiceGeneralConfigPaneModel {}

    spacing: 20

    VoicePaneHeader {
        Layout.fillWidth: true
        title: "通用设置"
        subtitle: "试录、路由与历史保存时长。系统权限请点下方「打开用户中心 · 设置」。"
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "试录"

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 10

            Text {
                objectName: "trialResult"
                readonly property bool hint: pane.model.resultStyle === "hint"
                Layout.fillWidth: !hint
                text: pane.model.resultText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(hint ? 12 : 13)
                color: pane.model.resultStyle === "preview" ? QivletSettingsTheme.primaryText
                                                            : QivletSettingsTheme.secondaryText
            }
            RowLayout {
                spacing: 10
                QivletPrimaryButton {
                    objectName: "trialButton"
                    text: pane.model.recordButtonTitle
                    onClicked: pane.model.toggleRecording()
                }
                QivletSecondaryButton {
                    objectName: "recheckButton"
                    text: "重新检查权限"
                    onClicked: pane.model.recheckPermissions()
                }
            }
            Text {
                objectName: "pressFeedback"
                Layout.fillWidth: true
                visible: text.length > 0
                text: pane.model.pressFeedback
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(12)
                color: QivletSettingsTheme.secondaryText
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "语音路由"

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 8

            Text {
                objectName: "routeSummary"
                Layout.fillWidth: true
                text: pane.model.routeSummary
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(14, Font.Medium)
                color: QivletSettingsTheme.primaryText
            }
            Text {
                objectName: "relayStatus"
                Layout.fillWidth: true
                text: pane.model.relayStatus
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(12)
                color: QivletSettingsTheme.secondaryText
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "保存历史"

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: "保存时长"
                    textFormat: Text.PlainText
                    font: QivletSettingsTheme.rowTitleFont
                    color: QivletSettingsTheme.primaryText
                }
                Text {
                    Layout.fillWidth: true
                    text: "控制「历史记录」页保留多久；到期自动清理。"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletSettingsTheme.rowSubtitleFont
                    color: QivletSettingsTheme.secondaryText
                }
            }
            VoiceRetentionPicker {
                objectName: "retentionPicker"
                Layout.maximumWidth: 110
                Layout.preferredWidth: 110
                choices: pane.model.retentionChoices
                currentIndex: pane.model.retentionIndex
                onActivated: index => pane.model.chooseRetention(index)
            }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "相关入口"

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 10

            Text {
                Layout.fillWidth: true
                text: "系统权限与隐私说明已迁至用户中心的设置页，点下方「打开用户中心 · 设置」前往。"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
            Repeater {
                model: [
                    { name: "userCenterRow", title: "打开用户中心 · 设置" },
                    { name: "voiceKeyRow", title: "在硬件设备中配置语音键" }
                ]
                delegate: T.AbstractButton {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: modelData.name
                    Layout.fillWidth: true
                    implicitHeight: entryRow.implicitHeight
                    onClicked: index === 0 ? pane.model.openUserCenterSettings() : pane.model.configureVoiceKey()

                    contentItem: RowLayout {
                        id: entryRow
                        Text {
                            Layout.fillWidth: true
                            text: entry.modelData.title
                            textFormat: Text.PlainText
                            font: QivletSettingsTheme.rowTitleFont
                            color: QivletSettingsTheme.primaryText
                            opacity: entry.down ? 0.6 : 1
                        }
                        QivletSymbol {
                            name: "chevron.right"
                            size: 11
                            font.weight: Font.DemiBold
                            color: QivletSettingsTheme.tertiaryText
                        }
                    }
                }
            }
        }
    }
}
