import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI

// The voice-input tab: the section picker above the pane of the selected section,
// following requests that name a voice section. Scrolls on the content background
// with insets 28, 20 above, 28 below. Each showing of a section creates its pane afresh.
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

            QivletVoiceInputSectionPicker {
                objectName: "voiceSectionPicker"
                Layout.fillWidth: true
                segments: sectionModel.segments
                selection: sectionModel.configSection
                onPicked: section => sectionModel.configSection = section
            }

            Loader {
                objectName: "voiceSectionLoader"
                Layout.fillWidth: true
                sourceComponent: sectionModel.configSection === "dictionary" ? dictionaryPane
                               : sectionModel.configSection === "general" ? generalPane : historyPane
            }
        }
    }

    Component {
        id: historyPane
        QivletVoiceHistoryPane {}
    }
    Component {
        id: dictionaryPane
        QivletVoiceDictionaryPane {}
    }
    Component {
        id: generalPane
        QivletVoiceGeneralConfigPane {}
    }
}
