import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QivletConfigUI
import QivletConfig

// The lever inspector: the card "实时档位" with the shown position, then the card
// "生效状态" with the agent's readiness, its checklist and the buttons that install or
// start the agent or open the device information.
ColumnLayout {
    id: inspector

    // The studio's lever inspector (StudioLeverInspector).
    property QtObject model: null
    property bool isEmbedded: true

    readonly property color primaryColor: isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label
    readonly property color secondaryColor: isEmbedded ? QivletSettingsTheme.secondaryText : QivletSystemColors.secondaryLabel

    spacing: 16

    InspectorSection {
        objectName: "switchPositionSection"
        Layout.fillWidth: true
        title: inspector.model ? inspector.model.positionCardTitle : ""
        isEmbedded: inspector.isEmbedded

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "switchPositionTitle"
                Layout.fillWidth: true
                text: inspector.model ? inspector.model.positionTitle : ""
                textFormat: Text.PlainText
                font: QivletUI.withWeight(QivletUI.font.title3, Font.DemiBold)
                color: inspector.primaryColor
            }
            Rectangle {
                objectName: "switchPositionDot"
                implicitWidth: 10
                implicitHeight: 10
                radius: 5
                color: QivletSystemColors.named(inspector.model ? inspector.model.positionDotColor : "indigo")
            }
        }
        Text {
            Layout.fillWidth: true
            text: inspector.model ? inspector.model.positionCaption : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QivletUI.font.caption
            color: inspector.secondaryColor
        }
        RowLayout {
            objectName: "switchAutoApprovalWarning"
            Layout.fillWidth: true
            visible: inspector.model ? inspector.model.showsAutoApprovalWarning : false
            spacing: 4
            QivletSymbol {
                Layout.alignment: Qt.AlignTop
                name: "exclamationmark.triangle.fill"
                size: QivletUI.font.caption.pixelSize
                color: QivletSystemColors.orange
            }
            Text {
                Layout.fillWidth: true
                text: inspector.model ? inspector.model.autoApprovalWarning : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.withWeight(QivletUI.font.caption, Font.DemiBold)
                color: QivletSystemColors.orange
            }
        }
    }

    // switchEffectivenessBox
    InspectorSection {
        objectName: "switchEffectivenessSection"
        Layout.fillWidth: true
        title: inspector.model ? inspector.model.effectivenessCardTitle : ""
        isEmbedded: inspector.isEmbedded

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            QivletSymbol {
                objectName: "switchReadinessSymbol"
                Layout.alignment: Qt.AlignTop
                name: inspector.model ? inspector.model.readinessSymbol : ""
                size: QivletUI.font.callout.pixelSize
                color: QivletSystemColors.named(inspector.model ? inspector.model.readinessColor : "orange")
            }
            Text {
                objectName: "switchReadinessText"
                Layout.fillWidth: true
                text: inspector.model ? inspector.model.readinessText : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: QivletUI.font.callout
                color: inspector.primaryColor
            }
        }

        ColumnLayout {
            objectName: "switchChecklist"
            Layout.fillWidth: true
            Layout.leftMargin: 4
            visible: checklist.count > 0
            spacing: 4
            Repeater {
                id: checklist
                model: inspector.model ? inspector.model.checklist : []
                // agentChecklistRow(label:ok:)
                delegate: RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 6
                    QivletSymbol {
                        name: modelData.ok ? "checkmark.circle.fill" : "xmark.circle"
                        size: QivletUI.font.caption.pixelSize
                        color: modelData.ok ? QivletSystemColors.green : inspector.secondaryColor
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.label
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: QivletUI.font.caption
                        color: modelData.ok ? inspector.primaryColor : inspector.secondaryColor
                    }
                }
            }
        }

        Flow {
            objectName: "switchAgentButtons"
            Layout.fillWidth: true
            visible: inspector.model ? inspector.model.showsDeviceInfoButton : false
            spacing: 8
            KeyBindingButton {
                objectName: "switchInstallButton"
                visible: inspector.model ? inspector.model.showsInstallButton : false
                text: inspector.model ? inspector.model.installButtonTitle : ""
                prominent: true
                isEmbedded: inspector.isEmbedded
                onClicked: inspector.model.install()
            }
            // The help stays on hover while the button is disabled, so it sits on a box around it.
            Item {
                visible: inspector.model ? inspector.model.showsStartButton : false
                implicitWidth: startButton.implicitWidth
                implicitHeight: startButton.implicitHeight
                width: implicitWidth
                height: implicitHeight
                HoverHandler { id: startHover }
                ToolTip.visible: startHover.hovered
                ToolTip.delay: 600
                ToolTip.text: inspector.model ? inspector.model.startButtonHelp : ""
                KeyBindingButton {
                    id: startButton
                    objectName: "switchStartButton"
                    anchors.fill: parent
                    text: inspector.model ? inspector.model.startButtonTitle : ""
                    prominent: true
                    isEmbedded: inspector.isEmbedded
                    enabled: inspector.model ? inspector.model.startButtonEnabled : false
                    onClicked: inspector.model.start()
                }
            }
            KeyBindingButton {
                objectName: "switchDeviceInfoButton"
                text: inspector.model ? inspector.model.deviceInfoButtonTitle : ""
                isEmbedded: inspector.isEmbedded
                onClicked: inspector.model.showDeviceInfo()
            }
        }
    }
}
