import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI

// Segments across the top of a settings tab: title and subtitle per section, sharing
// the width equally, the selected one on the control fill. A segment asks for its
// section through picked(); the selection itself is the host's.
Rectangle {
    id: picker

    // Each {section: raw value, title, subtitle}, in the order shown.
    property var segments: []
    // The selected section's raw value.
    property string selection
    // Each segment is named this followed by its section.
    property string segmentNamePrefix: "segment_"
    signal picked(string section)

    implicitWidth: row.implicitWidth + 8
    implicitHeight: row.implicitHeight + 8
    radius: 12
    color: QivletSettingsTheme.cardBackground

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 4
        spacing: 0

        Repeater {
            model: picker.segments
            delegate: T.AbstractButton {
                id: segment
                required property var modelData
                readonly property bool selected: modelData.section === picker.selection
                objectName: picker.segmentNamePrefix + modelData.section
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                topPadding: 10
                bottomPadding: 10
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                onClicked: picker.picked(modelData.section)

                background: Rectangle {
                    radius: 10
                    color: segment.selected ? QivletSettingsTheme.controlFill : "transparent"
                }
                QivletFocusRing { controlRadius: 10 }
                contentItem: Column {
                    spacing: 3
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: segment.modelData.title
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(13, Font.DemiBold)
                        color: segment.selected ? QivletSettingsTheme.primaryText : QivletSettingsTheme.secondaryText
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: segment.modelData.subtitle
                        textFormat: Text.PlainText
                        font: QivletUI.systemFont(10, Font.Medium)
                        color: segment.selected ? QivletSettingsTheme.accentBlue : QivletSettingsTheme.tertiaryText
                    }
                }
            }
        }
    }
}
