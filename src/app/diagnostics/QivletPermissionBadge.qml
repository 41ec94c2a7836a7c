import QtQuick
import QivletConfig
import QivletConfigUI

// One permission as a capsule: a green dot when granted, an orange one when not,
// the title as given and the status word. It has no action.
Rectangle {
    id: badge

    property string title
    property bool granted: false
    // The status word given (what is missing); empty: "已开启" or "未开启".
    property string statusWord

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: QivletSystemColors.controlBackground

    QivletPermissionBadgeModel {
        id: model
        granted: badge.granted
        givenWord: badge.statusWord
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Rectangle {
            objectName: "badgeDot"
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: badge.granted ? QivletSystemColors.green : QivletSystemColors.orange
        }
        Text {
            objectName: "badgeTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: badge.title
            textFormat: Text.PlainText
            font: QivletUI.withWeight(QivletUI.font.caption, Font.DemiBold)
            color: QivletSystemColors.label
        }
        Text {
            objectName: "badgeStatus"
            anchors.verticalCenter: parent.verticalCenter
            text: model.statusText
            textFormat: Text.PlainText
            font: QivletUI.font.caption
            color: QivletSystemColors.secondaryLabel
        }
    }
}
