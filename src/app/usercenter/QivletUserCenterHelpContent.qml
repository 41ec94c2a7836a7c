import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The help page: the overview, which replays the first-run onboarding and leads
// to the help documents, or the documents display, which for now holds a notice
// and a second way into the onboarding. A replay runs closeUserCenterAction when
// given (the user centre closes and the onboarding is in view); without one the
// page stays on its overview.
ColumnLayout {
    id: page

    property var closeUserCenterAction: null
    readonly property QivletUserCenterHelpContentModel model: help

    spacing: 16

    QivletUserCenterHelpContentModel {
        id: help
        onCloseUserCenterRequested: if (typeof page.closeUserCenterAction === "function") page.closeUserCenterAction()
    }

    // The overview.
    QivletSettingsCard {
        objectName: "helpOnboardingCard"
        visible: !help.showsHelpDocsDetail
        Layout.fillWidth: true
        sectionTitle: "新手引导"

        QivletUserCenterHelpActionRow {
            objectName: "helpReplayOnboardingButton"
            title: "重新打开新手引导"
            detail: help.replayDetail
            trailing: "开始"
            onClicked: help.replayOnboarding()
        }
    }
    QivletSettingsCard {
        objectName: "helpDocsCard"
        visible: !help.showsHelpDocsDetail
        Layout.fillWidth: true
        sectionTitle: "帮助文档"

        QivletUserCenterHelpActionRow {
            objectName: "helpDocsButton"
            title: "查看帮助文档"
            detail: "产品说明、常见问题与操作指引（即将补齐）。"
            trailing: "占位"
            trailingIsBadge: true
            onClicked: help.showsHelpDocsDetail = true
        }
    }

    // The help documents display.
    T.Button {
        id: backButton
        objectName: "helpDocsBackButton"
        visible: help.showsHelpDocsDetail
        text: qsTr("返回帮助中心")
        padding: 0
        implicitWidth: implicitContentWidth
        implicitHeight: implicitContentHeight
        onClicked: help.showsHelpDocsDetail = false

        contentItem: RowLayout {
            spacing: 4
            QivletSymbol {
                name: "chevron.left"
                size: 12
                font.weight: Font.Medium
                color: QivletSettingsTheme.secondaryText
            }
            Text {
                text: backButton.text
                textFormat: Text.PlainText
                font: QivletUI.systemFont(12, Font.Medium)
                color: QivletSettingsTheme.secondaryText
            }
        }
        background: Item {}
    }
    QivletSettingsCard {
        objectName: "helpDocsComingCard"
        visible: help.showsHelpDocsDetail
        Layout.fillWidth: true
        sectionTitle: qsTr("即将开放")

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 12

            Text {
                Layout.fillWidth: true
                text: qsTr("这里将汇总硬件改键、语音输入、Agent 联动与灵动岛等说明，并接入可检索的帮助条目。")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
            Text {
                Layout.fillWidth: true
                text: QivletWording.text("helpPageComingNote")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.tertiaryText
            }
        }
    }
    QivletSettingsCard {
        objectName: "helpRelatedCard"
        visible: help.showsHelpDocsDetail
        Layout.fillWidth: true
        sectionTitle: "相关入口"

        QivletUserCenterHelpActionRow {
            objectName: "helpOpenOnboardingButton"
            title: "打开新手引导"
            detail: QivletWording.text("helpPageOnboardingDetail")
            onClicked: help.replayOnboarding()
        }
    }
}
