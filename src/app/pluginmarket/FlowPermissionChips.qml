import QtQuick
import QivletConfig
import QivletConfigUI

// A plug-in's permission strings as chips, verbatim and in order, in equal columns
// of at least 120 points; a string too long for its column wraps inside its chip,
// between its words.
Item {
    id: chips

    property var permissions: []

    implicitHeight: grid.implicitHeight

    FlowPermissionChipsModel {
        id: layout
        availableWidth: chips.width
    }

    Grid {
        id: grid
        width: chips.width
        columns: layout.columns
        columnSpacing: layout.spacing
        rowSpacing: layout.spacing

        Repeater {
            model: chips.permissions
            delegate: Item {
                id: cell
                required property string modelData
                width: layout.columnWidth
                height: chip.height

                Rectangle {
                    id: chip
                    objectName: "permissionChip"
                    width: Math.min(Math.ceil(measure.advanceWidth) + 16, cell.width)
                    height: label.implicitHeight + 8
                    radius: 6
                    color: QivletPluginMarketTheme.controlFill

                    TextMetrics {
                        id: measure
                        font: label.font
                        text: cell.modelData
                    }
                    Text {
                        id: label
                        x: 8
                        y: 4
                        width: parent.width - 16
                        text: layout.breakable(cell.modelData)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletUI.monospacedFont(10)
                        color: QivletPluginMarketTheme.secondaryText
                    }
                }
            }
        }
    }
}
