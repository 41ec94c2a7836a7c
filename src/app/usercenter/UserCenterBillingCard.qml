import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The plans and the open order: one tile per plan, which orders it (all disabled
// while an account request runs), and under them the order's block while there is one.
ColumnLayout {
    id: card

    property QtObject page: null
    readonly property bool busy: page ? page.isBusy : false

    Layout.fillWidth: true
    spacing: 0

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 14
        Layout.bottomMargin: 14
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: card.page ? card.page.planTiles : []
                delegate: UserCenterPlanTile {
                    required property var modelData
                    objectName: "planTile_" + modelData.plan
                    plan: modelData.plan
                    title: modelData.title
                    priceText: modelData.priceText
                    validity: modelData.validity
                    isHovered: card.page ? card.page.hoveredPlan === modelData.plan : false
                    isDisabled: card.busy
                    onClicked: if (card.page) card.page.createOrder(plan)
                    onPointerEntered: if (card.page) card.page.planEntered(plan)
                    onPointerLeft: if (card.page) card.page.planExited(plan)
                }
            }
        }

        UserCenterPaymentOrderBlock {
            objectName: "paymentOrderBlock"
            visible: card.page ? card.page.hasPaymentOrder : false
            page: card.page
        }
    }
}
