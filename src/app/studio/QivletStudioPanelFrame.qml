import QtQuick
import QivletConfig
import QivletConfigUI

// The frame of the rows under the canvas: a hairline across the top and the
// content below it, padded 4 (embedded) or 6 points.
Item {
    id: frame

    property bool isEmbedded: true
    default property alias content: column.data
    readonly property int rowSpacing: isEmbedded ? 8 : 10

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + column.y

    Rectangle {
        width: parent.width
        height: 0.5
        color: frame.isEmbedded ? QivletUI.withOpacity(QivletSettingsTheme.secondaryText, 0.12)
                                : QivletUI.withOpacity(QivletSystemColors.separator, 0.6)
    }
    Column {
        id: column
        y: frame.isEmbedded ? 4 : 6
        width: parent.width
        spacing: frame.rowSpacing
    }
}
