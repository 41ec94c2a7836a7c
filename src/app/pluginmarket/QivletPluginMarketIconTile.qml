import QtQuick
import QivletConfig
import QivletConfigUI

// A square symbol tile: the symbol at 0.38 × `size`, semibold, in `tint`, centred
// on a rounded square of `corner` filled with `fill`.
Rectangle {
    id: tile

    property string systemImage
    property real size: 56
    property real corner: 14
    property color tint: QivletPluginMarketTheme.accent
    property color fill: QivletUI.withOpacity(QivletPluginMarketTheme.accent, 0.12)

    implicitWidth: size
    implicitHeight: size
    radius: corner
    color: fill

    QivletSymbol {
        anchors.centerIn: parent
        name: tile.systemImage
        size: tile.size * 0.38
        font.weight: Font.DemiBold
        color: tile.tint
    }
}
