import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI
import QivletConfig

// The open order: the QR code of its payment link (left out when none can be made),
// the plan and amount, the payment hint, the order number (selectable) and status,
// and "复制链接", "刷新到账" (not while a request runs) and "关闭".
Rectangle {
    id: block

    property QtObject page: null

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth + 24
    implicitHeight: column.implicitHeight + 24
    radius: 10
    color: QivletSettingsTheme.controlFill
    border.width: 1
    border.color: QivletUI.withOpacity(QivletSettingsTheme.divider, 0.9)

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: block.width - 24
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            Rectangle {
                objectName: "paymentQRCode"
                visible: qrCode.hasImage
                Layout.alignment: Qt.AlignTop
                implicitWidth: 136
                implicitHeight: 136
                radius: 8
                color: "white"

                UserCenterQRCodeImage {
                    id: qrCode
                    x: 8
                    y: 8
                    width: 120
                    height: 120
                    text: block.page ? block.page.paymentLink : ""
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 6

                Text {
                    objectName: "orderTitle"
                    Layout.fillWidth: true
                    text: block.page ? block.page.paymentOrderTitle : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletSettingsTheme.rowTitleFont
                    color: QivletSettingsTheme.primaryText
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("微信扫码完成支付，成功后自动刷新额度")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletSettingsTheme.rowSubtitleFont
                    color: QivletSettingsTheme.secondaryText
                }
                // Selectable, so the number can be copied.
                TextEdit {
                    objectName: "orderNumber"
                    Layout.fillWidth: true
                    text: block.page ? block.page.paymentOrderNumber : ""
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    readOnly: true
                    selectByMouse: true
                    font: QivletUI.systemFont(11)
                    color: QivletSettingsTheme.tertiaryText
                    selectionColor: QivletSettingsTheme.accentBlue
                    selectedTextColor: QivletSystemColors.white
                }
                Text {
                    objectName: "orderStatus"
                    Layout.fillWidth: true
                    text: block.page ? block.page.paymentOrderStatus : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.systemFont(11)
                    color: QivletSettingsTheme.tertiaryText
                }
            }
        }

        RowLayout {
            spacing: 8
            UserCenterSecondaryButtonStyle {
                objectName: "copyPaymentLinkButton"
                Layout.preferredHeight: 32
                text: qsTr("复制链接")
                onClicked: if (block.page) block.page.copyPaymentLink()
            }
            UserCenterSecondaryButtonStyle {
                objectName: "refreshPaymentButton"
                Layout.preferredHeight: 32
                text: qsTr("刷新到账")
                enabled: block.page ? !block.page.isBusy : false
                onClicked: if (block.page) block.page.refreshPaymentOrder()
            }
            // Borderless: the label alone.
            T.Button {
                id: closeButton
                objectName: "closePaymentButton"
                Layout.preferredHeight: 32
                leftPadding: 6
                rightPadding: 6
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                text: qsTr("关闭")
                font: QivletSettingsTheme.rowSubtitleFont
                onClicked: if (block.page) block.page.closePaymentOrder()
                contentItem: Text {
                    text: closeButton.text
                    textFormat: Text.PlainText
                    font: closeButton.font
                    color: QivletUI.withOpacity(QivletSettingsTheme.tertiaryText, closeButton.down ? 0.6 : 1)
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
