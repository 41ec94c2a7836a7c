import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// One titled group of the permission diagnostics: its rows stacked 4 below the title.
QivletPlainPanelGroupBox {
    id: group

    default property alias rows: stack.data
    property int rowSpacing: 10

    Layout.fillWidth: true
    topPadding: padding + (title.length > 0 ? implicitLabelHeight + 10 : 0) + 4

    ColumnLayout {
        id: stack
        width: group.availableWidth
        spacing: group.rowSpacing
    }
}
