import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The profile card of a signed-in account: avatar and identity lines, the daily,
// weekly and monthly quota, "刷新资料", "切换账号" and "退出登录", and the account's
// status line. Its texts and actions are its page's (QivletUserCenterContentModel).
Item {
    id: card

    property QtObject page: null

    readonly property bool busy: page ? page.isBusy : false

    Layout.fillWidth: true
    implicitWidth: body.implicitWidth + 36
    implicitHeight: body.implicitHeight + 28

    ColumnLayout {
        id: body
        x: 18
        y: 14
        width: card.width - 36
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            UserCenterAvatar {
                objectName: "profileAvatar"
                initial: card.page ? card.page.avatarInitial : "Q"
                size: 44
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                // Selectable, so the number can be copied.
                TextEdit {
                    objectName: "profileTitle"
                    Layout.fillWidth: true
                    text: card.page ? card.page.profileTitle : ""
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    font: QivletSettingsTheme.rowTitleFont
                    color: QivletSettingsTheme.primaryText
                    selectionColor: QivletSettingsTheme.accentBlue
                    selectedTextColor: QivletSystemColors.white
                }
                Text {
                    objectName: "profileSubtitle"
                    Layout.fillWidth: true
                    text: card.page ? card.page.profileSubtitle : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QivletSettingsTheme.rowSubtitleFont
                    color: QivletSettingsTheme.secondaryText
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: card.page ? card.page.quotaMetrics : []
                delegate: UserCenterQuotaMetric {
                    required property var modelData
                    objectName: "quotaMetric_" + modelData.label
                    Layout.preferredWidth: 1
                    label: modelData.label
                    value: modelData.value
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            UserCenterPrimaryButton {
                objectName: "refreshProfileButton"
                Layout.fillWidth: false
                Layout.preferredWidth: 140
                title: "刷新资料"
                isBusy: card.busy
                onClicked: if (card.page) card.page.refreshProfile()
            }
            UserCenterSecondaryButtonStyle {
                objectName: "switchAccountButton"
                Layout.preferredHeight: 36
                text: "切换账号"
                enabled: !card.busy
                onClicked: if (card.page) card.page.switchAccount()
            }
            UserCenterDangerButtonStyle {
                objectName: "profileLogoutButton"
                Layout.preferredHeight: 36
                text: "退出登录"
                enabled: !card.busy
                onClicked: if (card.page) card.page.logout()
            }
            Item {
                Layout.fillWidth: true
            }
        }

        Text {
            objectName: "profileStatusLine"
            visible: text.length > 0
            Layout.fillWidth: true
            text: card.page ? card.page.statusMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: QivletSettingsTheme.rowSubtitleFont
            color: QivletSettingsTheme.tertiaryText
        }
    }
}
