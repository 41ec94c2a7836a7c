import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// Under the canvas: the title, the mode control (a segmented picker in the
// embedded studio, renamable tabs in the standalone one) and the selected mode's
// guidance. The embedded panel carries the tip that tells modes from the agent, in
// room of its own above the title: the canvas above gives up height for it, so it
// covers neither the drawing nor the segments it speaks of.
Item {
    id: panel

    property QtObject studio: null
    readonly property QtObject inputs: studio ? studio.canvas : null
    readonly property bool isEmbedded: studio ? studio.isEmbedded : true
    // While the tip shows (the room it takes follows its slide).
    readonly property bool tipShown: modeVsAgentTip.bubbleShown

    implicitWidth: frame.implicitWidth
    implicitHeight: tipRoom.height + frame.implicitHeight

    Item {
        id: tipRoom
        objectName: "modeTipRoom"
        width: parent.width
        height: modeVsAgentTip.bubbleSpace
        clip: true

        FeatureCoachTipAnchor {
            id: modeVsAgentTip
            objectName: "modeVsAgentTip"
            tipId: "tip.hardware.mode_vs_agent"
            // Never over a dialog of the studio: it waits while one shows.
            isActive: panel.isEmbedded && !(panel.studio && (panel.studio.showsWriteResultAlert || panel.studio.hasAgentUserAlert))
            alignment: Qt.AlignTop
            // Wide enough for its message in two lines: the room it takes is the canvas's.
            bubbleWidth: 560
            enablePrimaryAction: true
        }
    }

    QivletStudioPanelFrame {
        id: frame
        y: tipRoom.height
        width: parent.width
        isEmbedded: panel.isEmbedded

        Text {
            objectName: "modePanelTitle"
            text: panel.inputs ? panel.inputs.modePanelTitle : ""
            textFormat: Text.PlainText
            font: QivletUI.systemFont(panel.isEmbedded ? 12 : 13, Font.DemiBold)
            color: panel.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
        }

        // Embedded: one segment per mode.
        Rectangle {
            id: modePicker
            objectName: "modePicker"
            visible: panel.isEmbedded
            width: parent.width
            implicitHeight: 28
            radius: 7
            color: QivletSettingsTheme.controlFill
            Accessible.name: "模式"

            Row {
                anchors.fill: parent
                anchors.margins: 2
                Repeater {
                    // A fixed count: a rename must not rebuild the segments under the pointer.
                    model: 4
                    delegate: T.AbstractButton {
                        id: segment
                        required property int index
                        readonly property string modelData: panel.inputs ? panel.inputs.modeDisplayNames[index] : ""
                        readonly property bool selected: panel.studio && panel.studio.selectedMode === index
                        objectName: "modeSegment_" + index
                        QivletFocusRing { controlRadius: 5; outset: 0 }
                        width: parent.width / 4
                        height: parent.height
                        onClicked: panel.studio.selectedMode = index
                        background: Rectangle {
                            radius: 5
                            color: segment.selected ? QivletSettingsTheme.cardBackground : "transparent"
                        }
                        contentItem: Text {
                            text: segment.modelData
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            font: QivletUI.systemFont(12, segment.selected ? Font.DemiBold : Font.Normal)
                            color: segment.selected ? QivletSettingsTheme.primaryText : QivletSettingsTheme.secondaryText
                        }
                    }
                }
            }
        }

        // Standalone: the tab strip.
        Rectangle {
            objectName: "modeTabStrip"
            visible: !panel.isEmbedded
            width: parent.width
            implicitHeight: tabs.implicitHeight
            radius: 6
            color: QivletSystemColors.controlBackground
            clip: true

            Row {
                id: tabs
                width: parent.width
                Repeater {
                    model: 4
                    delegate: QivletStudioModeTab {
                        required property int index
                        objectName: "modeTab_" + index
                        width: tabs.width / 4
                        studio: panel.studio
                        mode: index
                        displayName: panel.inputs ? panel.inputs.modeDisplayNames[index] : ""
                    }
                }
            }
            QivletOutline {
                anchors.fill: parent
                radius: 6
                color: QivletSystemColors.separator
            }
        }

        RowLayout {
            objectName: "modeGuidanceRow"
            width: parent.width
            spacing: 6
            Text {
                objectName: "modeGuidance"
                Layout.fillWidth: true
                text: panel.inputs ? panel.inputs.modeGuidanceText : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: panel.isEmbedded ? QivletUI.systemFont(12) : QivletUI.font.callout
                color: panel.isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel
            }
            InspectorHelpButton {
                objectName: "modeHelpButton"
                visible: panel.inputs ? panel.inputs.showsModeHelp : false
                title: panel.inputs ? panel.inputs.modeHelpTitle : ""
                lines: panel.inputs ? panel.inputs.modeHelpLines : []
                isEmbedded: panel.isEmbedded
                popoverWidth: 320
                arrowEdge: "top"
            }
        }
    }
}
