import QtQuick
import QivletConfig
import QivletConfigUI

// The market's status pill: the title in the tint at 95 %, on a capsule of the tint
// at 14 %. `tint` names a colour the market theme resolves ("green",
// "QivletPluginMarket.accent", ...).
Rectangle {
    id: pill

    property string title
    property string tint: "secondary"
    readonly property color tintColor: QivletPluginMarketTheme.tint(tint, QivletPluginMarketTheme.dark)

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: QivletUI.withOpacity(tintColor, 0.14)

    Text {
        id: label
        objectName: "statusPillTitle"
        anchors.centerIn: parent
        text: pill.title
        textFormat: Text.PlainText
        font: QivletUI.systemFont(10, Font.DemiBold)
        color: QivletUI.withOpacity(pill.tintColor, 0.95)
    }
}
