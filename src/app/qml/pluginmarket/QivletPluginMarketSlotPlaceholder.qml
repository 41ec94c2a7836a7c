import QtQuick
import QivletConfig
import QivletConfigUI

// What a content place of the market shows until its view is built: its title
// on a tile.
Rectangle {
    id: placeholder

    property string title

    implicitHeight: label.implicitHeight + 32
    radius: 18
    color: QivletPluginMarketTheme.tileBackground

    Text {
        id: label
        x: 16
        y: 16
        width: parent.width - 32
        text: placeholder.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: QivletPluginMarketTheme.sectionTitleFont
        color: QivletPluginMarketTheme.primaryText
    }
}
