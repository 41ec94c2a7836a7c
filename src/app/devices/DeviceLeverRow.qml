import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The lever's position: "拨杆档位", then a dot (green for automatic approval, indigo
// for manual, grey while no lever is known) and its text.
RowLayout {
    id: row

    property DeviceInfoViewModel model
    property bool cards: false

    readonly property string tone: model ? model.leverTone : "gray"

    spacing: 8

    Text {
        text: "拨杆档位"
        textFormat: Text.PlainText
        font: row.cards ? QivletUI.font.callout : QivletUI.font.body
        color: row.cards ? QivletSettingsTheme.secondaryText : QivletSystemColors.label
    }
    Item { Layout.fillWidth: true }
    Rectangle {
        objectName: "leverDot"
        readonly property real side: row.cards ? 8 : 10
        width: side
        height: side
        radius: side / 2
        color: row.tone === "green" ? QivletSystemColors.green
             : row.tone === "indigo" ? QivletSystemColors.indigo : QivletSystemColors.gray
        Behavior on color { ColorAnimation { duration: 100; easing.type: Easing.InOutQuad } }
    }
    Text {
        objectName: "leverText"
        text: row.model ? row.model.leverText : ""
        textFormat: Text.PlainText
        font: row.cards ? QivletUI.font.callout : QivletUI.font.body
        color: row.cards ? QivletSettingsTheme.primaryText : QivletSystemColors.label
    }
}
