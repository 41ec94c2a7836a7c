import QtQuick
import QtQuick.Layouts
import QivletConfigUI

// The line between two rows of a card, inset 18 from the leading edge.
Item {
    Layout.fillWidth: true
    implicitHeight: 1

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 18
        color: QivletSettingsTheme.divider
    }
}
