import QtQuick
import QivletConfigUI
import QivletConfig

// The floating voice capsule: cancel, meter and confirm while recording; "Thinking"
// while the text is finalised; "Done" for a moment after it was committed, or
// "已复制" with how to paste when its window never took it. The whole capsule
// drags its panel.
Item {
    id: hud

    // The capsule's model (VoiceInputFloatingHUDModel).
    property QtObject model: null

    readonly property bool shown: model ? model.isVisible : false
    readonly property bool recording: model ? model.face === "recording" : false
    // The face being drawn; kept while the capsule fades out.
    property bool drawsRecording: recording

    onRecordingChanged: if (shown) drawsRecording = recording
    onShownChanged: if (shown) drawsRecording = recording

    implicitWidth: 180
    implicitHeight: 58

    Item {
        id: body
        objectName: "capsule"
        anchors.centerIn: parent
        width: hud.drawsRecording ? recordingRow.implicitWidth + 16 : words.implicitWidth + 36
        height: hud.drawsRecording ? 40 : words.implicitHeight + 18
        visible: hud.shown || opacity > 0
        opacity: hud.shown ? 1 : 0
        scale: hud.shown ? 1 : 0.92

        Behavior on opacity { NumberAnimation { duration: 240; easing.type: Easing.OutQuad } }
        Behavior on scale { NumberAnimation { duration: 240; easing.type: Easing.OutQuad } }

        SoftShadow {
            anchors.fill: background
            anchors.margins: -reach
            cornerRadius: background.radius
            radius: hud.drawsRecording ? 16 : 14
            verticalOffset: hud.drawsRecording ? 8 : 7
            color: Qt.rgba(0, 0, 0, hud.drawsRecording ? 0.28 : 0.24)
        }

        Rectangle {
            id: background
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(0, 0, 0, hud.drawsRecording ? 0.92 : 0.74)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, hud.drawsRecording ? 0.16 : 0.12)
        }

        // Drags report their total translation on the screen (y down).
        MouseArea {
            id: dragArea
            objectName: "dragArea"
            anchors.fill: parent
            property point pressedAt

            onPressed: mouse => pressedAt = mapToGlobal(mouse.x, mouse.y)
            onPositionChanged: mouse => {
                const now = mapToGlobal(mouse.x, mouse.y)
                if (hud.model)
                    hud.model.dragChanged(now.x - pressedAt.x, now.y - pressedAt.y)
            }
            onReleased: if (hud.model) hud.model.dragEnded()
            onCanceled: if (hud.model) hud.model.dragEnded()
        }

        Row {
            id: recordingRow
            anchors.centerIn: parent
            spacing: 10
            visible: hud.drawsRecording

            VoiceInputFloatingHUDIconButton {
                objectName: "cancelButton"
                anchors.verticalCenter: parent.verticalCenter
                systemImage: "xmark"
                onClicked: if (hud.model) hud.model.cancel()
            }
            MiniVoiceMeter {
                anchors.verticalCenter: parent.verticalCenter
                width: 64
                height: 24
                barHeights: hud.model ? hud.model.barHeights : []
            }
            VoiceInputFloatingHUDIconButton {
                objectName: "confirmButton"
                anchors.verticalCenter: parent.verticalCenter
                systemImage: "checkmark"
                filled: true
                onClicked: if (hud.model) hud.model.confirm()
            }
        }

        Column {
            id: words
            anchors.centerIn: parent
            visible: !hud.drawsRecording

            Text {
                objectName: "faceText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: hud.model && hud.model.faceText.length > 0 ? hud.model.faceText : "Thinking"
                textFormat: Text.PlainText
                font.pixelSize: detail.visible ? 13 : 15
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.92)
            }
            Text {
                id: detail
                objectName: "faceDetail"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text.length > 0
                text: hud.model ? hud.model.faceDetail : ""
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: Qt.rgba(1, 1, 1, 0.72)
            }
        }
    }
}
