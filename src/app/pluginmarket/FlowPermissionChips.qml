import QtQuick
import QivletConfig
import QivletConfigUI

// A plug-in's permission strings as chips, verbatim and in order, in equal columns
// of at least 120 points and at least the widest chip, so each chip fits its text;
// only a string wider than the whole block wraps, after a "/" or ".".
Item {
    id: chips

    property var permissions: []

    implicitHeight: grid.implicitHeight

    FlowPermissionChipsModel {
        id: layout
        availableWidth: chips.width
        permissions: chips.permissions
        font: QivletUI.monospacedFont(10)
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
                    width: Math.min(Math.ceil(measure.advanceWidth) + 2 * layout.padding, cell.width)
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
                        x: layout.padding
                        y: 4
                        width: parent.width - 2 * layout.padding
                        text: layout.breakable(cell.modelData)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: layout.font
                        color: QivletPluginMarketTheme.secondaryText
                    }
                }
            }
        }
    }
}
