import QtQuick
import QtQuick.Layouts
import QivletConfigUI
import NimboBar

// The resting island: the left and right content around a flexible gap, and the
// agent light strip under them when the model asks for it. Exactly as wide as it
// is set; as high as its content plus 11 points (plus 9 with the strip). With the
// outer capsule it lies on a black pill with a thin rim in the status's colour.
Item {
    id: capsule

    property nimboBarCompactNotchModel model
    // Drives the strip and the rim; the content follows model.agentStatus.
    property int agentStatus: NimboBarAgentStatuses.NimboBarAgentStatus.idle
    property bool showsOuterCapsule: false

    implicitWidth: 450
    implicitHeight: stack.implicitHeight + 11

    Rectangle {
        objectName: "outerCapsule"
        visible: capsule.showsOuterCapsule
        anchors.fill: parent
        radius: height / 2
        color: "black"
        border.width: 1
        border.color: QivletUI.withOpacity(NimboBarVocabulary.lightPrimary(capsule.agentStatus), 0.28)
    }

    ColumnLayout {
        id: stack
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 5
        anchors.bottomMargin: 6
        spacing: 2

        RowLayout {
            objectName: "contentRow"
            Layout.fillWidth: true
            spacing: 0

            NimboBarCompactLeadingNotchContent {
                objectName: "leadingContent"
                Layout.fillWidth: true
                Layout.maximumWidth: Math.ceil(implicitWidth)
                model: capsule.model
            }
            Item {
                objectName: "flexibleGap"
                Layout.fillWidth: true
                Layout.minimumWidth: 8
            }
            NimboBarCompactTrailingNotchContent {
                objectName: "trailingContent"
                model: capsule.model
            }
        }

        NimboBarAgentLightStrip {
            objectName: "lightStrip"
            visible: capsule.model.lightStripEnabled
            Layout.fillWidth: true
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            Layout.preferredHeight: 7
            status: capsule.agentStatus
            ledCount: 32
        }
    }
}
