import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import QivletConfig
import QivletConfigUI

// The first generation's light-bar inspector: the brightness, the effect of each
// AI-tool state in the selected mode, and the folded grid of states that picks the
// one previewed on the canvas and the keyboard.
ColumnLayout {
    id: view

    property QtObject studio: null
    property bool isEmbedded: false
    readonly property alias model: inspector
    readonly property color labelColor: isEmbedded ? QivletSettingsTheme.primaryText : QivletSystemColors.label

    spacing: 16

    LightBarInspectorModel {
        id: inspector
        studio: view.studio
    }

    InspectorSection {
        Layout.fillWidth: true
        title: qsTr("亮度")
        isEmbedded: view.isEmbedded

        RowLayout {
            Layout.fillWidth: true
            InspectorSlider {
                objectName: "lightBarBrightnessSlider"
                from: 1
                to: 100
                stepSize: 1
                snapMode: T.Slider.SnapAlways
                value: inspector.brightness
                onMoved: inspector.setBrightness(value)
            }
            Text {
                objectName: "lightBarBrightnessText"
                Layout.preferredWidth: 44
                horizontalAlignment: Text.AlignRight
                text: inspector.brightnessText
                textFormat: Text.PlainText
                font: QivletUI.font.callout
                color: view.labelColor
            }
        }
    }

    InspectorSection {
        Layout.fillWidth: true
        title: qsTr("状态映射")
        isEmbedded: view.isEmbedded

        Repeater {
            model: inspector.states
            RowLayout {
                required property var modelData
                objectName: "lightStateRow_" + modelData.state
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.maximumWidth: 72
                    text: modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: QivletUI.withWeight(QivletUI.font.callout, Font.Medium)
                    color: view.labelColor
                }
                Item { Layout.fillWidth: true }
                KeyBindingMenuPicker {
                    objectName: "lightEffectPicker_" + modelData.state
                    Layout.maximumWidth: 120
                    Layout.preferredWidth: 120
                    options: inspector.effectOptions
                    currentIndex: modelData.effect
                    isEmbedded: view.isEmbedded
                    onActivated: value => inspector.chooseEffect(modelData.state, value)
                }
            }
        }
    }

    QivletStudioDisclosureSection {
        objectName: "moreLightBarOptions"
        Layout.fillWidth: true
        title: qsTr("更多灯效")
        subtitle: qsTr("状态预览格")
        isEmbedded: view.isEmbedded
        isExpanded: view.studio ? view.studio.showMoreLightBarOptions : false
        onToggled: expanded => { if (view.studio) view.studio.showMoreLightBarOptions = expanded }

        ColumnLayout {
            spacing: 12
            Text {
                objectName: "previewedStateLabel"
                Layout.fillWidth: true
                text: inspector.previewedStateLabel
                textFormat: Text.PlainText
                font: QivletUI.systemFont(15, Font.DemiBold)
                color: view.labelColor
            }
            Text {
                objectName: "canvasPreviewText"
                Layout.fillWidth: true
                text: inspector.canvasPreviewText
                textFormat: Text.PlainText
                font: QivletUI.font.callout
                color: QivletSystemColors.secondaryLabel
            }
            GridLayout {
                objectName: "lightStateGrid"
                Layout.fillWidth: true
                columns: Math.max(1, Math.floor((width + columnSpacing) / (96 + columnSpacing)))
                columnSpacing: 8
                rowSpacing: 8
                Repeater {
                    model: inspector.states
                    LightBarStateCell {
                        required property var modelData
                        objectName: "lightStateCell_" + modelData.state
                        Layout.fillWidth: true
                        Layout.preferredWidth: 96
                        entry: modelData
                        isEmbedded: view.isEmbedded
                        onClicked: inspector.pickState(modelData.state)
                    }
                }
            }
        }
    }
}
