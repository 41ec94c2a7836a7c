import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The coupon card: the redemption code, two-way with the account, and "兑换",
// disabled while any account request runs. Return in the field does nothing; the
// outcome comes as the page's alert and the account's status line.
ColumnLayout {
    id: card

    property QtObject page: null

    Layout.fillWidth: true
    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 14
        Layout.bottomMargin: 14
        spacing: 10

        UserCenterFieldChrome {
            Layout.fillWidth: true
            UserCenterPlainTextField {
                objectName: "couponField"
                width: parent.width
                placeholderText: qsTr("输入兑换码")
                text: card.page ? card.page.couponCode : ""
                onTextEdited: if (card.page) card.page.couponCode = text
            }
        }

        UserCenterSecondaryButtonStyle {
            objectName: "redeemButton"
            Layout.preferredWidth: 72
            Layout.preferredHeight: 36
            text: qsTr("兑换")
            enabled: card.page ? !card.page.isBusy : false
            onClicked: if (card.page) card.page.redeemCoupon()
        }
    }
}
