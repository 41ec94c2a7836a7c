import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The usage data page: where the data lives, the cloud clean-up quota of the
// signed-in account with the clean-up client's summary (a note while signed out),
// and two management actions shown as coming soon. Each time it is created the
// model reloads the clean-up configuration.
ColumnLayout {
    id: page

    readonly property QivletUserCenterUsageDataContentModel model: usage

    spacing: 16

    QivletUserCenterUsageDataContentModel {
        id: usage
    }

    Component.onCompleted: usage.appear()

    QivletSettingsCard {
        objectName: "usageDataNoteCard"
        Layout.fillWidth: true
        sectionTitle: qsTr("数据说明")

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 10

            Text {
                Layout.fillWidth: true
                text: qsTr("本地数据（语音转写、按键配置、插件目录）保存在本机；云端整理与额度仅在登录并开启 QivType 后使用。")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("您的语音口述是私密的，零数据保留。它们仅存储在您的设备上，无法从其他地方访问。")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
        }
    }

    QivletSettingsCard {
        objectName: "usageQuotaCard"
        Layout.fillWidth: true
        sectionTitle: qsTr("额度摘要")

        Repeater {
            model: usage.isLoggedIn ? usage.quotaRows : []
            delegate: ColumnLayout {
                id: quota
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0

                QivletSettingsCardDivider {
                    visible: quota.index > 0
                }
                RowLayout {
                    objectName: "quotaRow_" + quota.index
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12

                    Text {
                        objectName: "quotaTitle"
                        text: quota.modelData.title
                        textFormat: Text.PlainText
                        font: QivletSettingsTheme.rowTitleFont
                        color: QivletSettingsTheme.primaryText
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    Text {
                        objectName: "quotaValue"
                        text: quota.modelData.value
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(13, Font.Medium)
                        color: QivletSettingsTheme.secondaryText
                    }
                }
            }
        }
        QivletSettingsCardDivider {
            objectName: "quotaSummaryDivider"
            visible: usage.quotaSummary.length > 0
        }
        Text {
            objectName: "quotaSummary"
            visible: usage.quotaSummary.length > 0
            Layout.fillWidth: true
            leftPadding: 18
            rightPadding: 18
            topPadding: 10
            bottomPadding: 10
            text: usage.quotaSummary
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.systemFont(11)
            color: QivletSettingsTheme.tertiaryText
        }
        Text {
            objectName: "quotaSignedOutNote"
            visible: !usage.isLoggedIn
            Layout.fillWidth: true
            leftPadding: 18
            rightPadding: 18
            topPadding: 14
            bottomPadding: 14
            text: qsTr("登录后可查看云端整理额度。")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.secondaryText
        }
    }

    QivletSettingsCard {
        objectName: "usageManageCard"
        Layout.fillWidth: true
        sectionTitle: qsTr("管理")

        Repeater {
            model: usage.unavailableActions
            delegate: ColumnLayout {
                id: action
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0

                QivletSettingsCardDivider {
                    visible: action.index > 0
                }
                // Shown, not available: no action, no reaction to the pointer.
                RowLayout {
                    objectName: "unavailableAction_" + action.index
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    opacity: 0.85

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Text {
                            Layout.fillWidth: true
                            text: action.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: QivletSettingsTheme.rowTitleFont
                            color: QivletSettingsTheme.primaryText
                        }
                        Text {
                            Layout.fillWidth: true
                            text: action.modelData.detail
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: QivletSettingsTheme.rowSubtitleFont
                            color: QivletSettingsTheme.secondaryText
                        }
                    }
                    Text {
                        objectName: "unavailableBadge"
                        text: qsTr("即将开放")
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(11, Font.Medium)
                        color: QivletSettingsTheme.tertiaryText
                    }
                }
            }
        }
    }
}
