import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The segments across the top of the agent tab: title and subtitle per section,
// sharing the width equally. A segment asks for its section through picked(); the
// selection itself is the host's.
Rectangle {
    id: picker

    // The selected section's raw value ("assistant", "status", "general").
    property string selection
    signal picked(string section)

    implicitWidth: segments.implicitWidth + 8
    implicitHeight: segments.implicitHeight + 8
    radius: 12
    color: QivletSettingsTheme.cardBackground

    QivletAgentSectionPickerModel {
        id: sections
    }

    RowLayout {
        id: segments
        anchors.fill: parent
        anchors.margins: 4
        spacing: 0

        Repeater {
            model: sections.segments
            delegate: T.AbstractButton {
                id: segment
                required property var modelData
                readonly property bool selected: modelData.section === picker.selection
                objectName: "agentSegment_" + modelData.section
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
