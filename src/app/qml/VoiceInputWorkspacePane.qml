import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The voice-input tab: the section of the voice panes, following requests that name
// a voice section. Scrolls on the content background with insets 28, 20 above, 28 below.
Rectangle {
    id: pane

    readonly property alias configSection: sectionModel.configSection

    color: QivletSettingsTheme.contentBackground

    VoiceInputWorkspacePaneModel {
        id: sectionModel
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: column
            x: 28
            y: 20
            width: parent.width - 56
            spacing: 20

            Text {
                objectName: "voiceSectionTitle"
                Layout.fillWidth: true
                text: sectionModel.sectionTitle
                textFormat: Text.PlainText
                font: QivletSettingsTheme.pageTitleFont
                color: QivletSettingsTheme.primaryText
            }
        }
    }
}
