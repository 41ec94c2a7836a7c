import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// A segmented picker of the settings page: one segment per {value, label} option,
// sharing the width, the selected one raised on the card fill. A segment asks for
// its value through picked(); the selection itself is the host's.
Rectangle {
    id: picker

    property var options: []
    // The value of the segment shown selected.
    property string selection
    // Each segment is named this followed by its value.
    property string segmentNamePrefix: "segment_"
    signal picked(string value)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    radius: 8
    color: QivletSettingsTheme.controlFill

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2

        Repeater {
            model: picker.options
            delegate: T.AbstractButton {
                id: segment
                required property var modelData
                readonly property bool selected: modelData.value === picker.selection
                objectName: picker.segmentNamePrefix + modelData.value
                text: modelData.label
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                leftPadding: 10
                rightPadding: 10
                topPadding: 5
                bottomPadding: 5
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                Accessible.role: Accessible.RadioButton
                Accessible.checked: selected
                onClicked: picker.picked(modelData.value)

                background: Rectangle {
                    radius: 6
                    color: segment.selected ? QivletSettingsTheme.cardBackground : "transparent"
                    border.width: segment.selected ? 1 : 0
                    border.color: QivletSettingsTheme.divider
                }
                contentItem: Text {
                    text: segment.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font: QivletUI.systemFont(12, segment.selected ? Font.DemiBold : Font.Normal)
                    color: segment.selected ? QivletSettingsTheme.primaryText : QivletSettingsTheme.secondaryText
                }
            }
        }
    }
}
