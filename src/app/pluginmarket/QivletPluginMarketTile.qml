import QtQuick
import QtQuick.Layouts
import QivletConfig

// The market's card (a store tile, a product page's detail block): the content in a
// column inset 16 on every side, full width, on the tile background with corners
// of 18.
Rectangle {
    id: card

    default property alias content: column.data
    property alias spacing: column.spacing

    implicitWidth: column.implicitWidth + 32
    implicitHeight: column.implicitHeight + 32
    radius: 18
    color: QivletPluginMarketTheme.tileBackground

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 0
    }
}
