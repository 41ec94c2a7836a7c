import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The header card of a product page: the symbol tile, the title with its badge and
// the selectable meta line, then the action row the page gives (its children).
QivletPluginMarketTile {
    id: hero

    property string systemImage
    property string title
    property string meta
    // The badge beside the title.
    property alias badge: badgeSlot.data
    default property alias actions: actionRow.data

    spacing: 18

    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        QivletPluginMarketIconTile {
            Layout.alignment: Qt.AlignTop
            systemImage: hero.systemImage
            size: 72
            corner: 18
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "productTitle"
                    Layout.maximumWidth: hero.width - 32 - 72 - 16 - badgeSlot.implicitWidth - 8
                    text: hero.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.systemFont(24, Font.Bold)
                    color: QivletPluginMarketTheme.primaryText
                }
                Item {
                    id: badgeSlot
                    implicitWidth: childrenRect.width
                    implicitHeight: childrenRect.height
                }
                Item { Layout.fillWidth: true }
            }
            QivletPluginMarketSelectableText {
                objectName: "productMeta"
                Layout.fillWidth: true
                text: hero.meta
                font: QivletPluginMarketTheme.metaFont
            }
        }
    }

    RowLayout {
        id: actionRow
        objectName: "productActions"
        Layout.fillWidth: true
        spacing: 10
    }
}
