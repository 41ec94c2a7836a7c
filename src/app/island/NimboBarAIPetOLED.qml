import QtQuick
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI
import NimboBar

// The island keyboard's small screen: a pet that mirrors the agent status (the
// appearance's glyph, or the custom picture while its file exists), moving by the
// appearance's animation, and beside it the status label, the task title and a
// progress bar, each of which the appearance can switch off. The whole screen is
// one button: `tapped` is the host's to act on.
Item {
    id: pet

    property int status: NimboBarAgentStatuses.NimboBarAgentStatus.idle
    property string taskTitle: ""
    property real progress: 0
    // The pet appearance in its stored JSON form; empty for the default look.
    property var appearance: ({})

    signal tapped()

    implicitWidth: 300
    implicitHeight: rules.screenHeight

    Accessible.role: Accessible.Button
    Accessible.name: rules.accessibleName
    Accessible.onPressAction: pet.tapped()

    NimboBarAIPetOLEDModel {
        id: rules
        status: pet.status
        taskTitle: pet.taskTitle
        progress: pet.progress
        appearance: pet.appearance
    }

    MouseArea {
        anchors.fill: parent
        onClicked: pet.tapped()
    }

    Rectangle {
        objectName: "petBezel"
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.04)
    }
    Rectangle {
        objectName: "petScreen"
        anchors.fill: parent
        anchors.margins: 2
        radius: 10
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.05, 0.055, 0.07, 1) }
            GradientStop { position: 1; color: Qt.rgba(0.015, 0.015, 0.02, 1) }
        }
        border.width: 1
        border.color: QivletUI.withOpacity(rules.statusColor, 0.4)
    }

    RowLayout {
        objectName: "petContent"
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 14

        Item {
            objectName: "petColumn"
            Layout.preferredWidth: rules.petColumnWidth
            Layout.preferredHeight: face.height
            Layout.alignment: Qt.AlignVCenter

            Item {
                id: face
                objectName: "petFace"
                anchors.centerIn: parent
                width: rules.customPicturePath !== "" ? rules.customPictureSide : glyph.implicitWidth
                height: rules.customPicturePath !== "" ? rules.customPictureSide : glyph.implicitHeight
                scale: animator.frameScale
                opacity: animator.frameOpacity
                transform: Translate { y: animator.frameOffsetY }

                Text {
                    id: glyph
                    objectName: "petGlyph"
                    visible: rules.customPicturePath === ""
                    anchors.centerIn: parent
                    text: rules.glyph
                    textFormat: Text.PlainText
                    font: QivletUI.systemFont(rules.glyphFontSize)
                    color: rules.statusColor
                }
                PixelArtAnimatedGIFView {
                    objectName: "petPicture"
                    visible: rules.customPicturePath !== ""
                    anchors.fill: parent
                    cornerRadius: 6
                    path: rules.customPicturePath
                    fps: 12
                    targetWidth: 160
                    targetHeight: 80
                    blockSize: 3
                }
            }

            NimboBarPetAnimator {
                id: animator
                objectName: "petAnimator"
                style: rules.animationStyle
                speed: rules.animationSpeed
            }
        }

        ColumnLayout {
            objectName: "petTexts"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.alignment: Qt.AlignVCenter
            spacing: 4

            Text {
                objectName: "petStatusLabel"
                visible: rules.showsStatusLabel
                Layout.fillWidth: true
                text: rules.statusLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: QivletUI.systemFont(13, Font.DemiBold)
                color: Qt.rgba(1, 1, 1, 0.95)
            }
            Text {
                objectName: "petTaskTitle"
                visible: rules.showsTaskTitle
                Layout.fillWidth: true
                text: rules.taskTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: QivletUI.systemFont(10, Font.Medium)
                color: Qt.rgba(1, 1, 1, 0.5)
            }
            Rectangle {
                id: track
                objectName: "petProgressTrack"
                visible: rules.showsProgressBar
                Layout.fillWidth: true
                Layout.topMargin: 2
                Layout.preferredHeight: 3
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.08)

                Rectangle {
                    objectName: "petProgressFill"
                    width: rules.fillWidth(track.width)
                    height: parent.height
                    radius: 1.5
                    color: QivletUI.withOpacity(rules.statusColor, 0.9)
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
        }
    }
}
