import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI
import NimboBar

// The expanded-island preview: a title over the stage, on which the island's
// keyboard miniature (at most 450 wide) lies on black, fed from the live island
// state, the stored pet appearance and the stored key pad slots. It stores
// nothing: its keys, pet and menu bar do nothing, its sound switch is a copy of its
// own, and only the focus chip acts, on the one shared focus timer.
//
//   QivletIslandExpandedPreview { islandState: ...; islandWidth: ...; sectionTitle: "展开岛预览" }
ColumnLayout {
    id: preview
    objectName: "islandExpandedPreview"

    // The application's one island state: its status, title and modules show.
    property NimboBarState islandState: null
    // The width to preview.
    property real islandWidth: 450
    property string sectionTitle
    readonly property alias model: rules

    spacing: 10

    onVisibleChanged: if (visible) rules.appear()
    Component.onCompleted: rules.appear()

    QivletIslandExpandedPreviewModel {
        id: rules
        state: preview.islandState
        islandWidth: preview.islandWidth
    }

    Text {
        Layout.leftMargin: 4
        text: preview.sectionTitle
        textFormat: Text.PlainText
        font: QivletSettingsTheme.sectionTitleFont
        color: QivletSettingsTheme.secondaryText
    }

    QivletIslandPreviewStage {
        objectName: "expandedPreviewStage"
        Layout.fillWidth: true
        implicitWidth: frame.width + 32
        implicitHeight: frame.height + 32
        cornerRadius: 18
        clip: true

        // The chassis draws nothing into its corners, so the rounded black and a
        // plain clip keep it within the rounded frame without an effect layer.
        Rectangle {
            id: frame
            objectName: "expandedPreviewFrame"
            anchors.centerIn: parent
            width: rules.chassisWidth
            height: chassis.implicitHeight
            radius: 20
            color: "black"
            clip: true

            NimboBarHardwareChassis {
                id: chassis
                objectName: "expandedPreviewChassis"
                width: parent.width
                status: rules.previewStatus
                islandState: preview.islandState
                taskTitle: rules.previewTaskTitle
                progress: rules.previewProgress
                keys: rules.previewKeys
                isSoundMuted: rules.isSoundMuted
                petAppearance: rules.petAppearance
                focusTimer: NimboBarFocusTimerStore
                onSoundMutedToggled: value => rules.isSoundMuted = value
            }
        }
    }
}
