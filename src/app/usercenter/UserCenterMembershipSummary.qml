import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfigUI

// The membership summary: "订阅" with the subscription's state and "升级", a divider,
// "礼品卡" with "兑换". The buttons unfold their panel or fold it again; they are
// never disabled.
ColumnLayout {
    id: summary

    property QtObject page: null

    Layout.fillWidth: true
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 14
        Layout.bottomMargin: 14
        spacing: 12

        ColumnLayout {
            spacing: 4
            Text {
                text: qsTr("订阅")
                textFormat: Text.PlainText
                font: QivletSettingsTheme.rowTitleFont
                color: QivletSettingsTheme.primaryText
            }
            Text {
                objectName: "subscriptionStatus"
                text: summary.page ? summary.page.subscriptionStatusText : ""
                textFormat: Text.PlainText
                font: QivletSettingsTheme.rowSubtitleFont
                color: QivletSettingsTheme.secondaryText
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        UserCenterPrimaryButton {
            objectName: "upgradeButton"
            Layout.fillWidth: false
            Layout.preferredHeight: 32
            title: qsTr("升级")
            onClicked: if (summary.page) summary.page.toggleUpgradePanel()
        }
    }

    QivletSettingsCardDivider {}

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 14
        Layout.bottomMargin: 14
        spacing: 12

        Text {
            text: qsTr("礼品卡")
            textFormat: Text.PlainText
            font: QivletSettingsTheme.rowTitleFont
            color: QivletSettingsTheme.primaryText
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        UserCenterSecondaryButtonStyle {
            objectName: "giftButton"
            Layout.preferredHeight: 32
            text: qsTr("兑换")
            onClicked: if (summary.page) summary.page.toggleGiftPanel()
        }
    }
}
