import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The agent tab's "设置": the pet appearance editor (with the island's task title),
// how the three sections fit together, and behind "跳转与说明" the rows into the
// hardware studio and what the hooks touch. It writes nothing itself; a new pane
// starts collapsed.
ColumnLayout {
    id: pane

    // The island state (NimboBarState); without one the editor gets an empty title.
    property QtObject islandState: null
    property bool showMore: false
    // The section's expand motion (0 in tests).
    property int animationDuration: 180
    readonly property alias model: posts

    spacing: 20

    QivletAgentGeneralPaneModel { id: posts }

    component NoteText: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletSettingsTheme.rowSubtitleFont
        color: QivletSettingsTheme.secondaryText
    }

    // A row that leads into the studio: its title and a chevron.
    component NavRow: T.AbstractButton {
        id: navRow
        property string title
        Layout.fillWidth: true
        leftPadding: 18
        rightPadding: 18
        topPadding: 12
        bottomPadding: 12
        implicitWidth: implicitContentWidth + leftPadding + rightPadding
        implicitHeight: implicitContentHeight + topPadding + bottomPadding
        contentItem: RowLayout {
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: navRow.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QivletSettingsTheme.rowTitleFont
                color: QivletSettingsTheme.primaryText
            }
            QivletSymbol {
                name: "chevron.right"
                size: 11
                font.weight: Font.DemiBold
                color: QivletSettingsTheme.tertiaryText
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Text {
            objectName: "generalPaneTitle"
            text: "设置"
            textFormat: Text.PlainText
            font: QivletSettingsTheme.pageTitleFont
            color: QivletSettingsTheme.primaryText
        }
        NoteText {
            text: "Pet 外观（皮肤 / 图标）在此配置；动画、尺寸与信息层请到灵动岛 · 组件库。日常对话用「助手」，启用守护与蓝牙用「联动」。"
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10
        Text {
            Layout.leftMargin: 4
            text: "Pet 外观"
            textFormat: Text.PlainText
            font: QivletSettingsTheme.sectionTitleFont
            color: QivletSettingsTheme.secondaryText
        }
        QivletPetAppearanceEditor {
            Layout.fillWidth: true
            agentTaskTitle: pane.islandState ? pane.islandState.agentTaskTitle : ""
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "怎么用"
        NoteText {
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            text: "先到「联动」一键启用；再用「助手」查状态或切蓝牙。键盘 Mode、批准键与语音键请到「硬件设备」。"
        }
    }

    QivletSettingsDisclosureSection {
        objectName: "generalMoreSection"
        Layout.fillWidth: true
        title: "跳转与说明"
        subtitle: "Mode、改键入口与安全边界"
        headerObjectName: "generalMoreHeader"
        isExpanded: pane.showMore
        animationDuration: pane.animationDuration
        onToggled: value => pane.showMore = value

        ColumnLayout {
            spacing: 16

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "面向的 AI 工具"
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    Layout.bottomMargin: 14
                    spacing: 8
                    NoteText {
                        Layout.leftMargin: 18
                        Layout.rightMargin: 18
                        text: "键盘 Mode 对应 Claude / Cursor / Codex / custom。切换请到硬件画布下方的 Agent 模式分段。"
                    }
                    NavRow {
                        objectName: "generalModeRow"
                        title: "打开硬件设备 · 切换 Mode"
                        onClicked: posts.openHardwareMode()
                    }
                }
            }

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "快捷改键入口"
                NavRow {
                    objectName: "generalApproveKeyRow"
                    title: "配置批准键（Key 2）"
                    onClicked: posts.configureApproveKey()
                }
                QivletSettingsCardDivider {}
                NavRow {
                    objectName: "generalVoiceKeyRow"
                    title: "配置语音键（Key 1）"
                    onClicked: posts.configureVoiceKey()
                }
            }

            QivletSettingsCard {
                Layout.fillWidth: true
                sectionTitle: "安全与边界"
                NoteText {
                    Layout.leftMargin: 18
                    Layout.rightMargin: 18
                    Layout.topMargin: 14
                    Layout.bottomMargin: 14
                    text: "Hook 会写入本机用户配置（如 ~/.cursor/hooks.json）。Qivlet 助手只管理设备与工作流联动，不会替代 Claude/Cursor 写代码。"
                }
            }
        }
    }
}
