import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The membership area of the signed-in reference layout: the summary card, under it
// the plans after "升级" or the coupon after "兑换" (one at a time), and the cloud
// clean-up card last.
ColumnLayout {
    id: section

    property QtObject page: null

    Layout.fillWidth: true
    spacing: 16

    QivletSettingsCard {
        Layout.fillWidth: true
        UserCenterMembershipSummary { page: section.page }
    }

    UserCenterFoldingPanel {
        objectName: "upgradePanel"
        open: section.page ? section.page.showsUpgradePanel : false
        QivletSettingsCard {
            Layout.fillWidth: true
            sectionTitle: "订阅与充值"
            UserCenterBillingCard { page: section.page }
        }
    }

    UserCenterFoldingPanel {
        objectName: "giftPanel"
        open: section.page ? section.page.showsGiftPanel : false
        QivletSettingsCard {
            Layout.fillWidth: true
            sectionTitle: "免费券"
            UserCenterCouponCard { page: section.page }
        }
    }

    QivletSettingsCard {
        Layout.fillWidth: true
        sectionTitle: "QivType"
        UserCenterQivTypeCard { page: section.page }
    }
}
