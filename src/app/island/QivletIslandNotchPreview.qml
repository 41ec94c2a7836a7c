import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI
import NimboBar

// The resting-island preview: a title over the stage, on which the resting capsule
// is drawn as the notch shows it (at most 450 wide) with the kind picker in the
// lower left corner. It keeps nothing: the kind is the host's, asked for with
// kindPicked(kind).
ColumnLayout {
    id: preview

    property nimboBarCompactNotchModel model
    // The raw value of the kind the host edits.
    property string stateKind: "auto"
    property real islandWidth: 450
    property int agentStatus: NimboBarAgentStatuses.NimboBarAgentStatus.idle
    property string sectionTitle
    signal kindPicked(string kind)

    spacing: 10

    Text {
        Layout.leftMargin: 4
        text: preview.sectionTitle
        textFormat: Text.PlainText
        font: QivletSettingsTheme.sectionTitleFont
        color: QivletSettingsTheme.secondaryText
    }

    QivletIslandPreviewStage {
        objectName: "notchPreviewStage"
        Layout.fillWidth: true
        implicitHeight: 168
        implicitWidth: 480
        cornerRadius: 18
        clip: true

        NimboBarCompactNotchPreviewCapsule {
            objectName: "notchPreviewCapsule"
            anchors.centerIn: parent
            width: Math.min(preview.islandWidth, 450)
            model: preview.model
            agentStatus: preview.agentStatus
            showsOuterCapsule: true
        }

        QivletIslandStateKindPicker {
            objectName: "notchPreviewKindPicker"
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.leftMargin: 14
            anchors.bottomMargin: 12
            selection: preview.stateKind
            onPicked: kind => preview.kindPicked(kind)
        }
    }
}
