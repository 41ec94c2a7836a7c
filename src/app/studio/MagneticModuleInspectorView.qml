import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfigUI
import QivletConfig

// The magnetic module inspector: the port's section with the module grid and the
// clear button, then, while a module is attached, that module's controls. The
// embedded look reaches only the two sections; the rest looks the same in both. The
// pad's and the cards' black tints follow the primary colour, so they show in the dark.
ColumnLayout {
    id: inspector

    // The studio's magnetic module inspector (MagneticModuleInspectorViewModel).
    property QtObject model: null
    property bool isEmbedded: true

    readonly property string kind: model ? model.controlsKind : ""

    spacing: 16

    InspectorSection {
        objectName: "magneticSlotSection"
        Layout.fillWidth: true
        title: inspector.model ? inspector.model.slotTitle : ""
        isEmbedded: inspector.isEmbedded

        // The empty-slot notice.
        Rectangle {
            objectName: "magneticEmptyNotice"
            Layout.fillWidth: true
            visible: inspector.model ? inspector.model.showsEmptyNotice : false
            implicitHeight: noticeRow.implicitHeight + 20
            radius: 8
            color: QivletUI.withOpacity(QivletSystemColors.primary, 0.04)
            RowLayout {
                id: noticeRow
                x: 10
                y: 10
                width: parent.width - 20
                spacing: 8
                QivletSymbol {
                    name: "square.dashed"
                    size: QivletUI.font.caption.pixelSize
                    color: QivletSystemColors.secondaryLabel
                }
                Text {
                    Layout.fillWidth: true
                    text: inspector.model ? inspector.model.emptyNotice : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: QivletUI.font.caption
                    color: QivletSystemColors.secondaryLabel
                }
            }
        }

        // The module grid.
        GridLayout {
            id: grid
            objectName: "magneticModuleGrid"
            Layout.fillWidth: true
            columns: inspector.model ? inspector.model.columnCount(width) : 1
            columnSpacing: 8
            rowSpacing: 8
            Repeater {
                model: inspector.model ? inspector.model.moduleCards : []
                delegate: T.Button {
                    id: card
                    required property var modelData
                    objectName: "magneticModuleCard_" + modelData.type
                    Layout.fillWidth: true
                    Layout.preferredWidth: 72
                    topPadding: 10
                    bottomPadding: 10
                    leftPadding: 6
                    rightPadding: 6
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    onClicked: inspector.model.attach(modelData.type)
                    QivletFocusRing { controlRadius: 10 }
                    contentItem: ColumnLayout {
                        spacing: 6
                        QivletSymbol {
                            Layout.alignment: Qt.AlignHCenter
                            name: card.modelData.symbol
                            size: 18
                            font.weight: Font.DemiBold
                            color: QivletSystemColors.label
                        }
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: card.modelData.name
                            textFormat: Text.PlainText
                            font: QivletUI.withWeight(QivletUI.font.caption, Font.DemiBold)
                            color: QivletSystemColors.label
                        }
                    }
                    background: Rectangle {
                        radius: 10
                        color: card.modelData.attached ? QivletUI.withOpacity(QivletSystemColors.accent, 0.14)
                                                       : QivletSystemColors.controlBackground
                        border.width: 1
                        border.color: card.modelData.attached ? QivletSystemColors.accent
                                                              : QivletUI.withOpacity(QivletSystemColors.primary, 0.08)
                    }
                }
            }
        }

        KeyBindingButton {
            objectName: "magneticClearButton"
            Layout.fillWidth: true
            text: inspector.model ? inspector.model.clearTitle : ""
            symbol: "xmark.circle"
            font: QivletUI.font.callout
            topPadding: 5
            bottomPadding: 5
            enabled: inspector.model ? inspector.model.clearEnabled : false
            onClicked: inspector.model.clear()
        }
    }

    InspectorSection {
        objectName: "magneticControlSection"
        Layout.fillWidth: true
        visible: inspector.kind !== ""
        title: inspector.model ? inspector.model.controlSectionTitle : ""
        isEmbedded: inspector.isEmbedded

        Loader {
            objectName: "magneticControls_" + inspector.kind
            Layout.fillWidth: true
            Layout.topMargin: 4
            active: inspector.kind !== ""
            sourceComponent: inspector.kind === "toggle" ? toggleControls
                           : inspector.kind === "joystick" ? joystickControls
                           : inspector.kind === "knob" ? knobControls
                           : inspector.kind === "scrollWheel" ? scrollControls
                           : dpadControls
        }
    }

    Component {
        id: toggleControls
        ColumnLayout {
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    text: inspector.model.togglePositionLabel
                    textFormat: Text.PlainText
                    font: QivletUI.font.callout
                    color: QivletSystemColors.label
                }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
                KeyBindingMenuPicker {
                    objectName: "magneticTogglePicker"
                    Layout.maximumWidth: 120
                    Layout.preferredWidth: 120
                    options: inspector.model.togglePositionNames.map((name, i) => ({ text: name, value: i }))
                    currentIndex: inspector.model.togglePickerIndex
                    onActivated: value => inspector.model.setTogglePosition(value)
                }
            }
            Text {
                objectName: "magneticTogglePosition"
                text: inspector.model.togglePositionText
                textFormat: Text.PlainText
                font: QivletUI.font.caption
                color: QivletSystemColors.secondaryLabel
            }
            KeyBindingButton {
                objectName: "magneticSyncButton"
                visible: inspector.model.showsSyncButton
                text: inspector.model.syncButtonTitle
                onClicked: inspector.model.syncVirtualSwitch()
            }
        }
    }

    Component {
        id: joystickControls
        ColumnLayout {
            spacing: 10
            // JoystickPad: the pad, its ring and the stick that follows the drag.
            Item {
                id: pad
                objectName: "magneticJoystickPad"
                Layout.fillWidth: true
                implicitHeight: 140
                readonly property point stick: inspector.model.stickCentre(width, height, inspector.model.joystickX,
                                                                           inspector.model.joystickY)
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: QivletUI.withOpacity(QivletSystemColors.primary, 0.06)
                }
                Rectangle {
                    readonly property real diameter: Math.max(0, Math.min(pad.width, pad.height) - 24)
                    anchors.centerIn: parent
                    width: diameter
                    height: diameter
                    radius: diameter / 2
                    color: "transparent"
                    border.width: 1
                    border.color: QivletUI.withOpacity(QivletSystemColors.primary, 0.12)
                }
                SoftShadow {
                    anchors.fill: stick
                    anchors.margins: -reach
                    cornerRadius: stick.radius
                    radius: 3
                    verticalOffset: 1
                    color: Qt.rgba(0, 0, 0, 0.33)
                }
                Rectangle {
                    id: stick
                    width: 28
                    height: 28
                    radius: 14
                    x: pad.stick.x - width / 2
                    y: pad.stick.y - height / 2
                    color: QivletSystemColors.accent
                    // Pressing already reads the pointer; the release leaves the stick where it is.
                    MouseArea {
                        objectName: "magneticJoystickStick"
                        anchors.fill: parent
                        preventStealing: true
                        function report(mouse) {
                            const at = mapToItem(pad, mouse.x, mouse.y)
                            inspector.model.dragJoystick(pad.width, pad.height, at.x, at.y)
                        }
                        onPressed: mouse => report(mouse)
                        onPositionChanged: mouse => report(mouse)
                    }
                }
            }
            Text {
                objectName: "magneticJoystickReadout"
                text: inspector.model.joystickReadout
                textFormat: Text.PlainText
                font: QivletUI.monospacedFont(QivletUI.font.caption.pixelSize)
                color: QivletSystemColors.secondaryLabel
            }
        }
    }

    component CountControls: ColumnLayout {
        id: counts
        property string title
        property int value
        signal stepped(int step)
        signal reset()
        spacing: 8
        RowLayout {
            spacing: 6
            Text {
                text: counts.title
                textFormat: Text.PlainText
                font: QivletUI.font.callout
                color: QivletSystemColors.label
            }
            KeyBindingStepper {
                value: counts.value
                from: -999
                to: 999
                onValueModified: v => counts.stepped(v - counts.value)
            }
        }
        T.Button {
            id: reset
            objectName: "magneticResetButton"
            QivletFocusRing { controlRadius: 4 }
            text: inspector.model.resetTitle
            font: QivletUI.font.callout
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            contentItem: Text {
                text: reset.text
                textFormat: Text.PlainText
                font: reset.font
                color: reset.down ? Qt.darker(QivletSystemColors.accent, 1.2) : QivletSystemColors.accent
            }
            onClicked: counts.reset()
        }
    }

    Component {
        id: knobControls
        CountControls {
            objectName: "magneticKnobControls"
            title: inspector.model.knobTitle
            value: inspector.model.knobDelta
            onStepped: step => inspector.model.stepKnob(step)
            onReset: inspector.model.resetKnob()
        }
    }

    Component {
        id: scrollControls
        CountControls {
            objectName: "magneticScrollControls"
            title: inspector.model.scrollTitle
            value: inspector.model.scrollDelta
            onStepped: step => inspector.model.stepScroll(step)
            onReset: inspector.model.resetScroll()
        }
    }

    component DPadButton: T.Button {
        id: dpadButton
        property string direction
        objectName: "magneticDPad_" + direction
        QivletFocusRing { controlRadius: 8 }
        implicitWidth: 44
        implicitHeight: 36
        onClicked: inspector.model.pressDPad(direction)
        contentItem: Text {
            text: inspector.model.dpadSymbolFor(dpadButton.direction)
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: QivletUI.withWeight(QivletUI.font.callout, Font.DemiBold)
            color: QivletSystemColors.label
        }
        background: Rectangle {
            radius: 8
            color: inspector.model.dpadDirection === dpadButton.direction
                   ? QivletUI.withOpacity(QivletSystemColors.accent, 0.2) : QivletSystemColors.controlBackground
        }
    }

    Component {
        id: dpadControls
        ColumnLayout {
            spacing: 8
            DPadButton { Layout.alignment: Qt.AlignHCenter; direction: "up" }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                DPadButton { direction: "left" }
                DPadButton { direction: "center" }
                DPadButton { direction: "right" }
            }
            DPadButton { Layout.alignment: Qt.AlignHCenter; direction: "down" }
            Text {
                objectName: "magneticDPadDirection"
                Layout.alignment: Qt.AlignHCenter
                visible: text.length > 0
                text: inspector.model.dpadDirectionLine
                textFormat: Text.PlainText
                font: QivletUI.font.caption
                color: QivletSystemColors.secondaryLabel
            }
        }
    }
}
