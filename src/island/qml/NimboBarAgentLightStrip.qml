import QtQuick
import NimboBar

// A row of status LEDs that act out an agent status. It takes the width it is
// given and the height it is set to; the LEDs reach a little past its ends.
Item {
    id: strip

    property int status: NimboBarAgentStatuses.NimboBarAgentStatus.idle
    property int ledCount: 0
    property bool showsRecess: false

    Accessible.role: Accessible.Indicator
    Accessible.name: "Agent 灯带：" + NimboBarVocabulary.title("NimboBarAgentStatus", strip.status)

    Rectangle {
        visible: strip.showsRecess
        anchors.fill: parent
        radius: 5
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    NimboBarAgentLightStripItem {
        id: leds
        objectName: "agentLightStripLeds"
        status: strip.status
        ledCount: strip.ledCount
        showsRecess: strip.showsRecess
        stripWidth: strip.width
        x: -overhang
        y: 0
        width: strip.width + inset + 2 * overhang
        height: strip.height
    }
}
