import QtQuick
import QtQuick.Layouts
import QivletConfig
import NimboBar

// The expanded island's row of command keys, sharing its width equally, 10 points
// apart. The keys that fit the highlight status stand out. A click reports the
// key's index; what it does is the creator's.
RowLayout {
    id: pad

    // nimboBarCommandKey values (or objects with their members), in display order.
    property var keys: []
    property int highlightStatus: NimboBarAgentStatuses.NimboBarAgentStatus.idle

    signal keyClicked(int index)

    spacing: 10

    NimboBarCommandKeyPadModel {
        id: rules
        keys: pad.keys
        highlightStatus: pad.highlightStatus
    }

    Repeater {
        model: rules.keys

        NimboBarKeycapButton {
            objectName: "commandKey_" + index
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
            Layout.preferredHeight: 64
            key: modelData
            emphasized: rules.emphasized[index] === true
            onClicked: pad.keyClicked(index)
        }
    }
}
