import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The about page: what the product is, its three pillars, and the application's
// name and version. Nothing on it acts.
ColumnLayout {
    id: page

    readonly property QivletUserCenterAboutContentModel model: about

    spacing: 16

    QivletUserCenterAboutContentModel {
        id: about
    }

    QivletSettingsCard {
        objectName: "aboutIntroCard"
        Layout.fillWidth: true

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            spacing: 12

            Text {
                text: "Qivlet"
                textFormat: Text.PlainText
                font: QivletUI.systemFont(22, Font.DemiBold)
                color: QivletSettingsTheme.primaryText
            }
            Text {
                Layout.fillWidth: true
                text: "为创造者打造的模块化输入与工作流工具。"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.systemFont(14, Font.Medium)
                color: QivletSettingsTheme.secondaryText
            }
            Text {
                Layout.fillWidth: true
                text: "Qivlet 把磁吸硬件、语音输入、Agent 联动与灵动岛状态层连成一体：在键盘上完成改键与模式切换，在桌面上用 Studio 配置、调试并扩展能力。我们相信输入设备不该只是按键集合，而应成为可组合、可开源扩展的创作伙伴。"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
        }
    }

    QivletSettingsCard {
        objectName: "aboutPillarsCard"
        Layout.fillWidth: true
        sectionTitle: "我们在做什么"

        Repeater {
            model: about.pillars
            delegate: ColumnLayout {
                id: pillar
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0

                QivletSettingsCardDivider {
                    visible: pillar.index > 0
                }
                ColumnLayout {
                    objectName: "aboutPillar_" + pillar.index
                    Layout.fillWidth: true
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    spacing: 4

                    Text {
                        Layout.fillWidth: true
                        text: pillar.modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletSettingsTheme.rowTitleFont
                        color: QivletSettingsTheme.primaryText
                    }
                    Text {
                        Layout.fillWidth: true
                        text: pillar.modelData.detail
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletSettingsTheme.rowSubtitleFont
                        color: QivletSettingsTheme.secondaryText
                    }
                }
            }
        }
    }

    QivletSettingsCard {
        objectName: "aboutAppCard"
        Layout.fillWidth: true
        sectionTitle: "本应用"

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 8

            Text {
                objectName: "aboutAppName"
                Layout.fillWidth: true
                text: about.appName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QivletSettingsTheme.rowTitleFont
                color: QivletSettingsTheme.primaryText
            }
            Text {
                objectName: "aboutVersion"
                Layout.fillWidth: true
                text: "版本 " + about.versionText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
            Text {
                Layout.fillWidth: true
                text: "硬件改键、语音输入、Agent 联动与灵动岛的统一工作台。"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.tertiaryText
            }
        }
    }
}
