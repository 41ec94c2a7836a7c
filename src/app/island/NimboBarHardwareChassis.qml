import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfig
import QivletConfigUI
import NimboBar

// The keyboard miniature inside the expanded island: a chrome row (the island's
// name, the focus chip and the island menu bar) over the module rows the user
// enabled, in the user's order. It keeps nothing of its own: the sound switch is the
// host's (it stores what soundMutedToggled reports), and the keys, the pet and the
// menu bar's buttons report to the host.
Item {
    id: chassis

    property int status: NimboBarAgentStatuses.NimboBarAgentStatus.idle
    property NimboBarState islandState: null
    property string taskTitle: ""
    property real progress: 0
    // nimboBarCommandKey values, in display order.
    property var keys: []
    property bool isSoundMuted: false
    // The pet appearance in its stored JSON form.
    property var petAppearance: ({})
    property NimboBarFocusTimerStore focusTimer: NimboBarFocusTimerStore

    signal soundMutedToggled(bool value)
    signal openMainWindowRequested()
    signal quitRequested()
    signal petTapped()
    signal keyClicked(int index)

    implicitWidth: 450
    implicitHeight: stack.implicitHeight

    NimboBarHardwareChassisModel {
        id: rules
        state: chassis.islandState
        focusTimer: chassis.focusTimer
    }

    Column {
        id: stack
        width: chassis.width
        spacing: 0

        Item {
            objectName: "chassisChromeRow"
            width: parent.width
            implicitHeight: chrome.implicitHeight + 4 + rules.chromeBottomPadding

            RowLayout {
                id: chrome
                x: 12
                y: 4
                width: parent.width - 24
                spacing: 8

                Text {
                    objectName: "chassisTitle"
                    text: qsTr(rules.title)
                    textFormat: Text.PlainText
                    font: rules.titleFont
                    color: Qt.rgba(1, 1, 1, 0.55)
                }
                AbstractButton {
                    id: focusChip
                    objectName: "chassisFocusChip"
                    visible: rules.showsFocusChip
                    hoverEnabled: true
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 4
                    bottomPadding: 4
                    Accessible.name: rules.focusHelp
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    ToolTip.text: rules.focusHelp
                    onClicked: rules.toggleFocus()

                    background: Rectangle {
                        objectName: "chassisFocusChipCapsule"
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, rules.focusFillOpacity)
                    }
                    contentItem: Row {
                        spacing: 4
                        QivletSymbol {
                            objectName: "chassisFocusChipSymbol"
                            anchors.verticalCenter: parent.verticalCenter
                            name: rules.focusSymbol
                            size: 8
                            font.weight: Font.Bold
                            color: rules.focusForeground
                        }
                        Text {
                            objectName: "chassisFocusChipText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: rules.focusText
                            textFormat: Text.PlainText
                            font: QivletUI.monospacedFont(10, Font.Bold)
                            color: rules.focusForeground
                        }
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                }
                NimboBarIslandMenuBar {
                    id: menuBar
                    objectName: "chassisMenuBar"
                    isSoundMuted: chassis.isSoundMuted
                    buttonSize: 22
                    spacing: 8
                    openMainWindowAction: () => chassis.openMainWindowRequested()
                    quitAction: () => chassis.quitRequested()
                    onSoundMutedToggled: value => chassis.soundMutedToggled(value)
                    // Drawn smaller about its trailing edge; it keeps its place in the row.
                    transform: Scale {
                        origin.x: menuBar.width
                        origin.y: menuBar.height / 2
                        xScale: 0.92
                        yScale: 0.92
                    }
                }
            }
        }

        Repeater {
            model: rules.modules

            Loader {
                required property int modelData
                objectName: "chassisModule_" + modelData
                width: stack.width
                sourceComponent: {
                    switch (modelData) {
                    case NimboBarExpandedModules.NimboBarExpandedModule.lightStrip: return lightStripRow
                    case NimboBarExpandedModules.NimboBarExpandedModule.oledPet: return petRow
                    case NimboBarExpandedModules.NimboBarExpandedModule.keyPad: return keyPadRow
                    case NimboBarExpandedModules.NimboBarExpandedModule.magneticBase: return baseRow
                    default: return null  // the focus chip sits in the chrome row
                    }
                }
            }
        }
    }

    Component {
        id: lightStripRow
        Item {
            implicitHeight: strip.height + 10
            NimboBarAgentLightStrip {
                id: strip
                x: 12
                width: parent.width - 24
                height: 16
                status: chassis.status
                ledCount: 40
                showsRecess: false
            }
        }
    }
    Component {
        id: petRow
        Item {
            implicitHeight: pet.implicitHeight + 12
            NimboBarAIPetOLED {
                id: pet
                x: 12
                width: parent.width - 24
                status: chassis.status
                taskTitle: chassis.taskTitle
                progress: chassis.progress
                appearance: chassis.petAppearance
                onTapped: chassis.petTapped()
            }
        }
    }
    Component {
        id: keyPadRow
        Item {
            implicitHeight: pad.implicitHeight + 10
            NimboBarCommandKeyPad {
                id: pad
                x: 12
                width: parent.width - 24
                keys: chassis.keys
                highlightStatus: chassis.status
                onKeyClicked: index => chassis.keyClicked(index)
            }
        }
    }
    Component {
        id: baseRow
        Item {
            implicitHeight: base.implicitHeight + 8
            NimboBarMagneticBaseStatus {
                id: base
                x: 12
                width: parent.width - 24
                islandState: chassis.islandState
                focusTimer: chassis.focusTimer
            }
        }
    }
}
